/*
 * Takes a snapshot of the machine's text screen, cursor and blink mode, and tells whether anything
 * visible follows the cursor in such a snapshot.
 */
#include "terminal/output/frame.h"

#include <algorithm>

#include "model/machine.h"

namespace terminal {

// The cursor may lie off the frame. Row 25 or more leaves no cells to test and gives true; a
// column past 79 counts as 79.
bool BlankFromCursor(const Frame& frame) {
    const int start =
        std::clamp(frame.cursorRow, 0, FrameRows) * FrameColumns + std::clamp(frame.cursorColumn, 0, FrameColumns - 1);
    for (int index = start; index < FrameColumns * FrameRows; ++index)
        if (!BlankCharacter(CharacterOf(frame.cells[static_cast<std::size_t>(index)]))) return false;
    return true;
}

Frame CaptureFrame(const model::Machine& machine) {
    Frame frame;
    // Set before the text-mode test, so a graphics-mode frame carries it too.
    frame.blinking = machine.Blinking();
    if (!machine.TextMode()) return frame;
    const int columns = std::min(machine.Columns(), FrameColumns);
    const int rows = std::min(machine.Rows(), FrameRows);
    const std::uint16_t segment = machine.DisplayedSegment();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) frame.At(row, column) = machine.Cell(segment, row, column);

    // With 40 columns, address 85 is row 2, column 5.
    const int stride = std::max(machine.Columns(), 1);
    const int address = machine.CrtcCursorAddress();
    frame.cursorRow = address / stride;
    frame.cursorColumn = address % stride;
    frame.cursorShown = !machine.CursorHidden() && frame.cursorRow < rows && frame.cursorColumn < columns;
    return frame;
}

}  // namespace terminal
