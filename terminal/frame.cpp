/*
 * Copies the displayed text page and cursor of the modelled machine into a fixed-size frame,
 * leaving cells outside the mode at the frame's defaults.
 */
#include "terminal/frame.h"

#include <algorithm>

#include "model/machine.h"

namespace terminal {

Frame CaptureFrame(const model::Machine& machine) {
    Frame frame;
    if (!machine.TextMode()) return frame;
    const int columns = std::min(machine.Columns(), FrameColumns);
    const int rows = std::min(machine.Rows(), FrameRows);
    const std::uint16_t segment = machine.DisplayedSegment();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) frame.At(row, column) = machine.Cell(segment, row, column);

    // Cursor addresses count in the mode's full width, not the clamped one; at least 1 avoids
    // division by zero.
    const int stride = std::max(machine.Columns(), 1);
    const int address = machine.CrtcCursorAddress();
    frame.cursorRow = address / stride;
    frame.cursorColumn = address % stride;
    frame.cursorShown = !machine.CursorHidden() && frame.cursorRow < rows && frame.cursorColumn < columns;
    return frame;
}

}  // namespace terminal
