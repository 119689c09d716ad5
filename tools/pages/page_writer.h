// Writes a page source in the one layout the parser reads.
#pragma once

#include <string>

#include "tools/pages/page_source.h"

namespace art {

// The legend is used as it stands and must hold a letter for every
// attribute of the cells.
std::string WritePageSource(const PageSource& page);

}  // namespace art
