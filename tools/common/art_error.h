// The one error of the art tools: where it is and what is wrong, printed as
// "file:line:column: what is wrong".
#pragma once

#include <stdexcept>
#include <string>

namespace art {

class ArtError : public std::runtime_error {
public:
    ArtError(const std::string& file, int line, int column, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message) {}
    // For errors that belong to a whole file (a binary file, a missing file).
    ArtError(const std::string& file, const std::string& message) : std::runtime_error(file + ": " + message) {}
};

}  // namespace art
