/*
 * Builds candidate cursor moves and appends the shortest it finds. Horizontal and vertical parts
 * are chosen separately, joined into a relative move, and compared with one absolute position. A
 * wrong starting position spoils relative moves, so callers must pass UnknownPosition when unsure.
 */
#include "terminal/output/cursor_moves.h"

#include "terminal/sequences.h"

namespace terminal {

namespace {

namespace sq = sequences;

std::string Csi(int count, char final) { return sq::CountedSequence(count, final); }

// Rows and columns count from 0 here but from 1 in the sequences.
std::string Absolute(int row, int column) {
    if (row == 0 && column == 0) return sq::CursorHome;
    return sq::CursorPosition(row + 1, column + 1);
}

// Within one row: right, left, back to the start, or to an absolute column.
std::string Across(int fromColumn, int column) {
    if (column == fromColumn) return "";
    std::string best = Csi(column + 1, sq::CursorColumnFinal);
    const auto consider = [&best](std::string candidate) {
        // Only a strictly shorter candidate replaces the best, so earlier ones win ties.
        if (candidate.size() < best.size()) best = std::move(candidate);
    };
    if (column > fromColumn) consider(Csi(column - fromColumn, sq::CursorForwardFinal));
    if (column == 0) consider("\r");
    if (column < fromColumn) {
        // A few backspaces are shorter than their count.
        const int back = fromColumn - column;
        // Three backspaces take 3 bytes, while "CSI 3 D" takes 4.
        consider(back <= 3 ? std::string(static_cast<std::size_t>(back), '\b') : Csi(back, sq::CursorBackFinal));
    }
    if (column > 0 && column < fromColumn) consider(std::string(1, '\r').append(Csi(column, sq::CursorForwardFinal)));
    return best;
}

// A line feed on the bottom row would scroll instead of moving, so the target row must exist.
std::string Down(int rows) {
    return rows <= 3 ? std::string(static_cast<std::size_t>(rows), '\n') : Csi(rows, sq::CursorDownFinal);
}

}  // namespace

void AppendCursorMove(std::string& out, int fromRow, int fromColumn, int row, int column) {
    if (fromRow == UnknownPosition || fromColumn == UnknownPosition) {
        out += Absolute(row, column);
        return;
    }
    if (fromRow == row && fromColumn == column) return;
    std::string vertical;
    if (row > fromRow) vertical = Down(row - fromRow);
    if (row < fromRow) vertical = Csi(fromRow - row, sq::CursorUpFinal);
    std::string relative = vertical + Across(fromColumn, column);
    std::string absolute = Absolute(row, column);
    // From (0, 0) to (1, 0) a single line feed beats any absolute move.
    out += relative.size() <= absolute.size() ? relative : absolute;
}

}  // namespace terminal
