// .BIN: the cells as they lie in video memory, character then attribute,
// ended by 1Ah and a SAUCE record whose FileType gives the width in pairs of
// columns (80 columns without one).
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

ImportedArt ImportBin(std::string_view file, const std::string& fileName);  // throws ArtError

}  // namespace art
