// .ANS out: every cell, left to right, top to bottom, with a full SGR
// (reset, bold, foreground, background) wherever the colour changes and no
// line ends: rows wrap at the width that SAUCE gives. Characters 0Ah, 0Dh,
// 1Ah and 1Bh have no place in such a file; a cell holding one is refused.
#pragma once

#include <string>

#include "tools/common/cell_grid.h"

namespace art {

std::string ExportAns(const CellGrid& cells, const ArtInfo& info);  // throws ArtError

}  // namespace art
