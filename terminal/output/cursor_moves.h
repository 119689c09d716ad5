// The shortest byte sequence that moves the terminal's cursor, in raw mode
// (no output processing: a line feed moves down and keeps the column).
#pragma once

#include <string>

namespace terminal {

constexpr int UnknownPosition = -1;

// Appends the bytes that move the cursor from (fromRow, fromColumn) to
// (row, column); fromRow UnknownPosition: the cursor's place is not known,
// and an absolute move is used. The target must lie inside the terminal.
void AppendCursorMove(std::string& out, int fromRow, int fromColumn, int row, int column);

}  // namespace terminal
