// The files artists' editors and viewers open: .BIN (raw cells) and .ANS
// (escape sequences), each ended by 1Ah and a SAUCE record.
#pragma once

#include <string>
#include <string_view>

#include "tools/art/cell_grid.h"

namespace art {

struct ImportedArt {
    CellGrid cells;
    ArtInfo info;
};

std::string ExportBin(const CellGrid& cells, const ArtInfo& info);
ImportedArt ImportBin(std::string_view file, const std::string& fileName);

// Every cell is written, left to right, top to bottom, with a full SGR
// (reset, bold, foreground, background) wherever the colour changes and no
// line ends: rows wrap at the width that SAUCE gives. Characters 0Ah, 0Dh,
// 1Ah and 1Bh have no place in such a file; a cell holding one is refused.
std::string ExportAns(const CellGrid& cells, const ArtInfo& info);
ImportedArt ImportAns(std::string_view file, const std::string& fileName);

}  // namespace art
