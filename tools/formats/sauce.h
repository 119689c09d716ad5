// The SAUCE record that ends an art file: 128 bytes after the art and an
// end-of-file byte 1Ah, text fields in code page 437 padded with spaces.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/common/cell_grid.h"

namespace art {

constexpr int SauceBytes = 128;
constexpr char EndOfFileByte = 0x1A;
constexpr std::uint8_t SauceCharacterData = 1, SauceAnsiFile = 1;  // DataType, FileType
constexpr std::uint8_t SauceBinaryText = 5;                        // DataType; FileType = width / 2
constexpr std::uint8_t SauceXBin = 6;                              // DataType; FileType 0
constexpr std::uint8_t SauceIceColours = 0x01;                     // TFlags bit 0
constexpr std::uint8_t SauceLetterSpacing8 = 0x02;                 // TFlags bits 1-2 = 01
constexpr std::string_view SauceFont = "IBM VGA";

struct SauceRecord {
    ArtInfo info;  // UTF-8 here, code page 437 in the file
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::uint16_t tinfo1 = 0, tinfo2 = 0, tinfo3 = 0, tinfo4 = 0;
    std::uint8_t comments = 0;
    std::uint8_t flags = 0;
    std::string font;
    bool operator==(const SauceRecord&) const = default;
};

std::string EncodeSauce(const SauceRecord& record);  // 128 bytes
// Ends `art` with the end-of-file byte and the record, its FileSize the art's length.
void AppendSauce(std::string& art, SauceRecord record);
// The record at the end of a file, when the file ends with one.
std::optional<SauceRecord> DecodeSauce(std::string_view file);

// Takes iCE colours, the letter spacing and the aspect from TFlags.
void TakeDisplayFlags(const SauceRecord& record, ImportedArt& art);

// A file taken apart: the art (everything before the comment block or the
// record, without the end-of-file byte just before them), the record and its
// comment lines.
struct SauceParts {
    std::string_view art;
    std::optional<SauceRecord> record;
    std::vector<std::string> comments;  // UTF-8, trailing blanks cut
};
SauceParts SplitSauce(std::string_view file);

}  // namespace art
