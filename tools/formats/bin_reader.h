// .BIN: the cells as they lie in video memory, character then attribute,
// ended by 1Ah and a SAUCE record whose FileType gives the width in pairs of
// columns (80 columns without one).
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

// SAUCE keeps half the width in one byte: only even widths up to 510 fit,
// others are refused with ArtError.
std::string ExportBin(const CellGrid& cells, const ArtInfo& info);
ImportedArt ImportBin(std::string_view file, const std::string& fileName);  // throws ArtError

}  // namespace art
