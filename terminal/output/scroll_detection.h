// Recognises a vertical scroll between what the terminal shows and the next
// frame: the shift of the rows that leaves the most rows in place, as a pan
// is the shift of the columns that leaves the most cells in place.
#pragma once

#include <cstdint>
#include <span>

#include "terminal/output/pan_detection.h"

namespace terminal {

// rows x width cells of shown and wanted, row-major with stride columns a
// row. Returns the shift s (content moved s rows up when s > 0, -s rows
// down when s < 0) that puts more whole rows of wanted in place than
// showing it unshifted does, or 0 when none does.
int DetectScroll(std::span<const ShownCell> shown, std::span<const std::uint16_t> wanted, int stride, int width,
                 int rows);

}  // namespace terminal
