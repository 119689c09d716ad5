// The checks on the SAUCE text fields that page and strip sources head with.
#pragma once

#include <string>
#include <string_view>

namespace art {

struct InfoField {
    std::string_view name;  // "title", "author", "group", "date"
    int maxLength;
};

constexpr InfoField TitleField{"title", 35};
constexpr InfoField AuthorField{"author", 20};
constexpr InfoField GroupField{"group", 20};
constexpr InfoField DateField{"date", 8};

// Reads "<name>: <value>" at `line` (1-based) of `file`; throws ArtError when
// the line is not that field, the value is too long, has a character with no
// code page 437 form, or (for the date) is not eight digits CCYYMMDD.
std::string ReadInfoField(std::string_view lineText, const InfoField& field, const std::string& file, int line);

}  // namespace art
