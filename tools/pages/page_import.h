// Brings imported art back as a page source.
#pragma once

#include <optional>
#include <string>

#include "tools/common/cell_grid.h"
#include "tools/pages/page_source.h"

namespace art {

// The art must be 80 x 25 with no blinking cell. The legend keeps the
// letters of `like` (the page as it was before it left) where it can, and
// without a SAUCE record the SAUCE facts come from `like` too. A date that
// is not CCYYMMDD comes in as 00000000.
// What a cell with bit 7 set is, said for a refusal: it blinks, or with
// iCE colours it has a bright background; a page holds neither.
std::string Bit7Refusal(int row, int column, bool iceColours);

PageSource PageFromImport(const ImportedArt& art, const std::string& fileName, bool hadSauce,
                          const std::optional<PageSource>& like);

}  // namespace art
