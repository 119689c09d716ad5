// The 16 text-mode colours of a VGA adapter in its default palette, and
// their nearest stand-ins on terminals with fewer colours.
#pragma once

#include <cstdint>

namespace terminal {

struct Rgb {
    std::uint8_t red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Colour index 0-15 as in an attribute byte (bits 0-3 foreground, bits 4-6
// background).
Rgb VgaColour(int index);

// The xterm 256-colour palette entry (16-255: the 6x6x6 cube and the grey
// ramp, whose values do not depend on the terminal's theme) nearest to a
// VGA colour.
int Nearest256Colour(int index);

// The RGB value of an xterm 256-colour palette entry 16-255.
Rgb Xterm256Colour(int entry);

// The ANSI colour number (0-7, as in SGR 30-37) of a VGA colour's low three
// bits: the ANSI order swaps blue and red against the VGA order.
int AnsiColourNumber(int index);

}  // namespace terminal
