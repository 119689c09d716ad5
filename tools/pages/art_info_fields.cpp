/*
 * Checks one "<name>: <value>" line and returns the value as the bytes the line holds. The value
 * is decoded once, and the date, character and length checks run on its code points, so a limit
 * counts characters, not bytes. The first check that fails throws, and nothing is returned.
 */
#include "tools/pages/art_info_fields.h"

#include "codepage/cp437.h"
#include "tools/common/art_error.h"
#include "tools/common/utf8.h"

namespace art {

std::string ReadInfoField(std::string_view lineText, const InfoField& field, const std::string& file, int line) {
    const std::string prefix = std::string(field.name) + ":";
    if (lineText.substr(0, prefix.size()) != prefix) {
        throw ArtError(file, line, 1, "expected '" + prefix + "'");
    }
    std::string_view value = lineText.substr(prefix.size());
    int column = static_cast<int>(prefix.size()) + 1;
    // One space belongs to the separator, any further ones to the value; "title:" alone gives an
    // empty value.
    if (!value.empty() && value.front() == ' ') {
        value.remove_prefix(1);
        ++column;
    }
    std::size_t bad = 0;
    const auto codePoints = DecodeUtf8(value, &bad);
    if (!codePoints) throw ArtError(file, line, column, "invalid UTF-8");
    if (field.name == DateField.name) {
        // An empty date fails here, while the other fields may be empty.
        bool digits = codePoints->size() == 8;
        for (char32_t c : *codePoints) digits = digits && c >= U'0' && c <= U'9';
        if (!digits) throw ArtError(file, line, column, "the date must be eight digits, CCYYMMDD");
    }
    for (std::size_t i = 0; i < codePoints->size(); ++i) {
        const int at = column + static_cast<int>(i);
        if (!codepage::UnicodeToCp437((*codePoints)[i]) || (*codePoints)[i] < 0x20) {
            throw ArtError(file, line, at,
                           "the " + std::string(field.name) + " has a character with no code page 437 form");
        }
        // In "title: ..." the value starts at column 8, so a 36th character, index 35, is refused
        // at column 43.
        if (static_cast<int>(i) >= field.maxLength) {
            throw ArtError(file, line, at,
                           "the " + std::string(field.name) + " is longer than " + std::to_string(field.maxLength) +
                               " characters");
        }
    }
    return std::string(value);
}

}  // namespace art
