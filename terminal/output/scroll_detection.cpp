#include "terminal/output/scroll_detection.h"

namespace terminal {

namespace {

// Whether row shownRow of shown holds row wantedRow of wanted.
bool SameRow(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
             int shownRow, int wantedRow) {
    const std::size_t from = static_cast<std::size_t>(shownRow * stride);
    const std::size_t to = static_cast<std::size_t>(wantedRow * stride);
    for (std::size_t column = 0; column < static_cast<std::size_t>(width); ++column)
        if (shown[from + column] != wanted[to + column]) return false;
    return true;
}

// Rows of wanted that match shown moved by shift.
int RowsInPlace(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
                int rows, int shift) {
    int count = 0;
    for (int row = 0; row < rows; ++row)
        if (row + shift >= 0 && row + shift < rows) count += SameRow(shown, wanted, stride, width, row + shift, row);
    return count;
}

}  // namespace

int DetectScroll(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
                 int rows) {
    const int unshifted = RowsInPlace(shown, wanted, stride, width, rows, 0);
    if (unshifted == rows) return 0;
    int best = 0;
    int bestCount = unshifted;
    for (int distance = 1; distance < rows; ++distance) {
        // A shift by this much keeps no more rows than the best so far.
        if (rows - distance <= bestCount) break;
        for (int shift : {distance, -distance}) {
            const int count = RowsInPlace(shown, wanted, stride, width, rows, shift);
            if (count > bestCount) {
                best = shift;
                bestCount = count;
            }
        }
    }
    return best;
}

}  // namespace terminal
