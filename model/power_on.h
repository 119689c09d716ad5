// How the modelled PC stands when a program starts: what the shell left.
#pragma once

#include <cstdint>
#include <vector>

namespace model {

struct PowerOn {
    // Video mode number as INT 10h function 0Fh reports it: 0-3 and 7 are
    // text modes, anything else counts as a graphics mode.
    std::uint8_t videoMode = 3;
    // Text rows of an EGA/VGA screen (25, 43 or 50); ignored without the
    // font-information service, where the screen always has 25.
    std::uint8_t textRows = 25;
    // EGA/VGA class adapter (answers INT 10h AX=1130h); false for CGA class.
    bool fontService = true;
    // What the shell left under the cursor and where the cursor is.
    std::uint8_t cursorCharacter = ' ';
    std::uint8_t cursorAttribute = 0x07;
    std::uint8_t cursorRow = 0;
    std::uint8_t cursorColumn = 0;
    std::uint16_t cursorShape = 0x0607;
    // EGA/VGA video control byte at 0040:0087 (bit 0 set: cursor emulation off).
    std::uint8_t videoControl = 0x60;
    // Key codes (scan code high byte, character low byte) typed ahead.
    std::vector<std::uint16_t> typedAhead;
};

}  // namespace model
