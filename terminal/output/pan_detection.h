// Recognises a horizontal pan between what the terminal shows and the next
// frame: the shift of the rows that leaves the most cells in place.
#pragma once

#include <cstdint>
#include <span>

namespace terminal {

// What the terminal is known to show in one cell: a cell word, or
// UnknownCell when it must be written whatever the frame holds.
using ShownCell = std::uint32_t;
constexpr ShownCell UnknownCell = 0x10000;

// The largest shift tried; a larger one would save less than it costs.
constexpr int MaxPanShift = 40;

// rows x width cells of shown and wanted, row-major with stride columns a
// row. Returns the shift s (content moved s columns left when s > 0, -s
// columns right when s < 0) that puts more cells of wanted in place than
// showing it unshifted does, or 0 when none does.
int DetectPan(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width, int rows);

}  // namespace terminal
