// A whole strip brought back from one wide piece of art: each page takes the
// columns it gives the strip and keeps the rest as its source had them, with
// its own colour letters and SAUCE facts.
#pragma once

#include <string>
#include <vector>

#include "tools/common/cell_grid.h"
#include "tools/pages/strip_list.h"

namespace art {

// The art must be as wide as the strip and 25 rows deep, with no blinking
// cell. Returns the pages in the list's order. Throws ArtError.
std::vector<PageSource> PagesFromStripArt(const Strip& strip, const ImportedArt& art, const std::string& artName);

}  // namespace art
