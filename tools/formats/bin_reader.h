// .BIN: the cells as they lie in video memory, character then attribute,
// ended by 1Ah and a SAUCE record whose FileType gives the width in pairs of
// columns. Without one the art is taken as 160 columns wide, the width the
// art scene's viewers assume for the format, or ImportOptions::width.
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

constexpr int BinWidthWithoutSauce = 160;

ImportedArt ImportBin(std::string_view file, const std::string& fileName,
                      const ImportOptions& options = {});  // throws ArtError

}  // namespace art
