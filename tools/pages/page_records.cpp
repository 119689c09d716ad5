/*
 * Turns pages into their stored bytes and prints those as the C++ definition of one array.
 * PageRecord lays out a header of three words and then a character and attribute byte per cell;
 * PageRecordsSource calls it for each page and writes the records one after another in strip
 * order, with nothing between them but comments.
 */
#include "tools/pages/page_records.h"

#include <cctype>
#include <filesystem>

namespace art {

namespace {

// Low byte first: 4000 is 0FA0h and goes out as A0h, 0Fh. The word must lie in 0 to FFFFh.
void AppendWord(std::vector<std::uint8_t>& bytes, int word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

std::string HexByte(std::uint8_t byte) {
    static const char* Hex = "0123456789ABCDEF";
    return std::string("0x") + Hex[byte >> 4] + Hex[byte & 15];
}

}  // namespace

std::vector<std::uint8_t> PageRecord(const CellGrid& page) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(viewer::PageRecordBytes);
    AppendWord(bytes, PageWidth);
    AppendWord(bytes, PageDepth);
    AppendWord(bytes, viewer::PageBytes);
    for (const Cell& cell : page.cells) {
        bytes.push_back(cell.character);
        bytes.push_back(cell.attribute);
    }
    return bytes;
}

std::string PageRecordsSource(const Strip& strip, const std::string& program) {
    std::string prefix = program;
    // Only the first letter is raised: "strip280" names the array Strip280PageRecords.
    if (!prefix.empty()) prefix[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(prefix[0])));
    std::string out;
    out += "// Made by the art compiler from programs/" + program + "/art/" +
           std::filesystem::path(strip.list.file).filename().string() + "; edit the art, not this file.\n";
    out += "#include \"programs/" + program + "/page_records.h\"\n\n";
    out += "const std::uint8_t " + prefix + "PageRecords[" + prefix + "PageCount * PageRecordBytes] = {\n";
    for (std::size_t p = 0; p < strip.pages.size(); ++p) {
        out += "    // " + std::filesystem::path(strip.list.pages[p].file).filename().string() + "\n";
        const auto record = PageRecord(strip.pages[p].cells);
        for (std::size_t i = 0; i < record.size(); i += 16) {
            out += "   ";
            // A record of 4006 bytes fills 250 lines of 16 and leaves 6 for the last, where the
            // second bound stops the loop.
            for (std::size_t k = i; k < i + 16 && k < record.size(); ++k) out += " " + HexByte(record[k]) + ",";
            out += "\n";
        }
    }
    out += "};\n";
    return out;
}

}  // namespace art
