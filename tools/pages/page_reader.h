// Reads a page source, each part checked where it stands so that an error
// names its line and column.
#pragma once

#include <string>
#include <string_view>

#include "tools/pages/page_source.h"

namespace art {

// Throws ArtError "file:line:column: what is wrong" for a bad source.
PageSource ParsePageSource(std::string_view text, const std::string& fileName);

}  // namespace art
