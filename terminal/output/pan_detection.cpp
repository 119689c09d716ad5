#include "terminal/output/pan_detection.h"

#include <algorithm>

namespace terminal {

namespace {

// Cells of wanted that match shown moved by shift.
int CellsInPlace(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
                 int rows, int shift) {
    int count = 0;
    const int first = std::max(0, -shift);
    const int last = std::min(width, width - shift);
    for (int row = 0; row < rows; ++row) {
        const std::size_t base = static_cast<std::size_t>(row * stride);
        for (int column = first; column < last; ++column)
            count += shown[base + static_cast<std::size_t>(column + shift)] ==
                     wanted[base + static_cast<std::size_t>(column)];
    }
    return count;
}

}  // namespace

int DetectPan(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
              int rows) {
    const int unshifted = CellsInPlace(shown, wanted, stride, width, rows, 0);
    if (unshifted == width * rows) return 0;
    int best = 0;
    int bestCount = unshifted;
    const int limit = std::min(MaxPanShift, width - 1);
    for (int distance = 1; distance <= limit; ++distance) {
        for (int shift : {distance, -distance}) {
            const int count = CellsInPlace(shown, wanted, stride, width, rows, shift);
            if (count > bestCount) {
                best = shift;
                bestCount = count;
            }
            // Nearly every cell that this shift keeps is in place: a pan by
            // this much, and the search can stop (the usual pan is short).
            if (count * 10 >= (width - distance) * rows * 9) return best;
        }
    }
    return best;
}

}  // namespace terminal
