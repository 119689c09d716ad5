// The lines of a text source (page or strip list), split at LF. A CR
// anywhere is refused by name with its line and column: the sources have
// plain LF line ends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace art {

std::vector<std::string_view> SourceLines(std::string_view text, const std::string& fileName);  // throws ArtError

}  // namespace art
