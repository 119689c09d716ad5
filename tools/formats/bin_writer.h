// .BIN out: the cells as they lie in video memory, character then attribute,
// then 1Ah and a SAUCE record whose FileType gives the width in pairs of
// columns.
#pragma once

#include <string>

#include "tools/common/cell_grid.h"

namespace art {

// SAUCE keeps half the width in one byte: only even widths up to 510 fit,
// others are refused with ArtError.
std::string ExportBin(const CellGrid& cells, const ArtInfo& info);

}  // namespace art
