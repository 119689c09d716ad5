// Whole files in and out. A file is written under a temporary name and
// renamed only when complete, so a failed run leaves no output behind.
#pragma once

#include <string>

namespace art {

std::string ReadWholeFile(const std::string& path);  // throws ArtError
void WriteFileAtomically(const std::string& path, const std::string& bytes);

}  // namespace art
