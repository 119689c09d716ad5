// The nearest stand-ins for the VGA colours (palette/vga_palette.h) on a
// terminal with the 256-colour palette.
#pragma once

#include <cstdint>

namespace terminal {

// The xterm 256-colour palette entry (16-255: the 6x6x6 cube and the grey
// ramp, whose values do not depend on the terminal's theme) nearest to VGA
// colour index 0-15.
int Nearest256Colour(int index);

// The colour of an xterm 256-colour palette entry 16-255, as 0xRRGGBB.
std::uint32_t Xterm256Colour(int entry);

}  // namespace terminal
