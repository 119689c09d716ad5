// XBin (.XB): an 11-byte header ("XBIN", 1Ah, width and height as 16-bit
// words, font height, flags), an optional palette and font, then the cells,
// raw or run-length compressed. The tools draw with the VGA palette and the
// standard font: a file that carries a palette other than the VGA's, or any
// font, is refused with a message saying so.
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

// Compressed cells, the standard font height 16, a SAUCE record after them.
std::string ExportXBin(const CellGrid& cells, const ArtInfo& info);
ImportedArt ImportXBin(std::string_view file, const std::string& fileName,
                       const ImportOptions& options = {});  // throws ArtError

}  // namespace art
