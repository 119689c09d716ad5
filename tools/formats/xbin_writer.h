// XBin (.XB) out: the 11-byte header, run-length compressed cells and a
// SAUCE record; no palette or font of its own (the VGA's are meant).
#pragma once

#include <string>

#include "tools/common/cell_grid.h"

namespace art {

// Compressed cells, the standard font height 16, a SAUCE record after them.
std::string ExportXBin(const CellGrid& cells, const ArtInfo& info);

}  // namespace art
