// One picture of the modelled PC's monitor: the 80x25 text cells that the
// current mode displays and where the hardware cursor stands.
#pragma once

#include <array>
#include <cstdint>

#include "viewer/page_format.h"

namespace model {
class Machine;
}

namespace terminal {

// The modelled text screen's size, the page's.
constexpr int FrameColumns = viewer::PageWidth;
constexpr int FrameRows = viewer::PageDepth;

// Character code in the low byte, attribute in the high byte, as in video
// memory.
using CellWord = std::uint16_t;

struct Frame {
    std::array<CellWord, FrameColumns * FrameRows> cells{};
    int cursorRow = 0;
    int cursorColumn = 0;
    bool cursorShown = false;
    // The adapter's attribute bit 7: blink (true) or background intensity.
    bool blinking = true;

    CellWord& At(int row, int column) { return cells[static_cast<std::size_t>(row * FrameColumns + column)]; }
    CellWord At(int row, int column) const { return cells[static_cast<std::size_t>(row * FrameColumns + column)]; }
};

inline std::uint8_t CharacterOf(CellWord cell) { return static_cast<std::uint8_t>(cell & 0xFF); }
inline std::uint8_t AttributeOf(CellWord cell) { return static_cast<std::uint8_t>(cell >> 8); }
inline CellWord MakeCell(std::uint8_t character, std::uint8_t attribute) {
    return static_cast<CellWord>((attribute << 8) | character);
}

// True when every cell from the cursor to the end of the frame is a blank
// (character 00h, 20h or FFh: no foreground shows).
bool BlankFromCursor(const Frame& frame);

inline bool BlankCharacter(std::uint8_t character) {
    return character == 0x00 || character == 0x20 || character == 0xFF;
}

// The screen as the machine shows it now. Columns and rows past the mode's
// size are black blanks; a graphics mode shows a black screen. The cursor is
// shown where the CRTC puts it, unless its shape hides it or it lies off
// the screen. Bit 7 of the attributes means what the adapter makes of it.
Frame CaptureFrame(const model::Machine& machine);

}  // namespace terminal
