#include "tools/make/kit_image.h"

#include <algorithm>
#include <cstring>

#include "codepage/cp437.h"
#include "programs/kit/kit_block.h"
#include "tools/common/art_error.h"
#include "tools/common/utf8.h"
#include "viewer/page_format.h"
#include "viewer/viewer_config.h"

namespace art {

namespace {

using viewer::PageRecordBytes;
using viewer::PageWidth;

void PutWord(std::vector<std::uint8_t>& bytes, int at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

bool NameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string Columns(int columns) {
    return std::to_string(columns) + (columns == 1 ? " column" : " columns");
}

// Code page 437 text as HTML text.
std::string HtmlText(const std::string& cp437) {
    std::string text;
    for (unsigned char byte : cp437) AppendUtf8(text, codepage::Cp437ToUnicode(byte));
    return HtmlEscaped(text);
}

constexpr char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

std::string HtmlEscaped(const std::string& utf8) {
    std::string text;
    for (char c : utf8) {
        switch (c) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '"': text += "&quot;"; break;
            case '\'': text += "&#39;"; break;
            default: text += c;
        }
    }
    return text;
}

const char PageDataBegin[] = "<!--BEGIN STRIP PROGRAM DATA-->";
const char PageDataEnd[] = "<!--END STRIP PROGRAM DATA-->";

int KitProgram::StripWidth() const {
    int width = 0;
    for (std::uint8_t columns : pageColumns) width += columns;
    return width;
}

KitProgram KitProgramOfConfig(const viewer::ViewerConfig& config, const std::string& name) {
    KitProgram program;
    program.name = name;
    program.credit.assign(config.creditLine + 1, config.creditLine + 1 + config.creditLine[0]);
    program.pageColumns.assign(config.pageColumns, config.pageColumns + config.pageCount);
    program.pageRecords.assign(config.pageRecords, config.pageRecords + config.pageCount * PageRecordBytes);
    program.panStep = config.panStep;
    program.maxViewOffset = config.maxViewOffset;
    program.iceColours = config.iceColours;
    return program;
}

std::string KitProgramProblem(const KitProgram& program) {
    if (program.name.empty() || program.name.size() > kit::NameCapacity ||
        !std::all_of(program.name.begin(), program.name.end(), NameCharacter))
        return "the name is not 1 to 8 of A-Z a-z 0-9 _ -";
    if (program.credit.size() > kit::CreditCapacity) return "the credit line is longer than 79 characters";
    for (unsigned char c : program.credit)
        if (c == 0x07 || c == 0x08 || c == 0x0A || c == 0x0D || c == 0x1A)
            return "the credit line holds a control character (07h, 08h, 0Ah, 0Dh or 1Ah)";
    if (program.pageColumns.empty()) return "the program has no pages";
    if (program.pageRecords.size() != program.pageColumns.size() * PageRecordBytes)
        return "the page records do not match the page count";
    for (std::uint8_t columns : program.pageColumns)
        if (columns < 1 || columns > PageWidth) return "a page gives 1 to 80 columns";
    if (program.StripWidth() < PageWidth) return "the strip is narrower than 80 columns";
    if (program.panStep < 1 || program.panStep > PageWidth) return "the pan step is not 1 to 80";
    if (program.maxViewOffset < 0 || program.maxViewOffset > program.StripWidth() - PageWidth)
        return "the highest view offset lies outside the strip";
    return "";
}

std::vector<std::uint8_t> EncodeKitBlock(const KitProgram& program, KitCapacity capacity, const std::string& where) {
    if (const std::string problem = KitProgramProblem(program); !problem.empty()) throw ArtError(where, problem);
    const int pages = static_cast<int>(program.pageColumns.size());
    if (pages > capacity.maxPages || program.StripWidth() > capacity.maxStripWidth)
        throw ArtError(where, "the art is " + Columns(program.StripWidth()) + " (" + std::to_string(pages) +
                                  " pages); this program holds at most " + Columns(capacity.maxStripWidth) + " (" +
                                  std::to_string(capacity.maxPages) + " pages)");

    std::vector<std::uint8_t> block(kit::BlockBytes(capacity.maxPages), 0);
    std::memcpy(block.data(), kit::Marker, kit::MarkerBytes);
    PutWord(block, kit::VersionAt, kit::LayoutVersion);
    PutWord(block, kit::MaxPagesAt, capacity.maxPages);
    PutWord(block, kit::MaxStripWidthAt, capacity.maxStripWidth);
    PutWord(block, kit::PageCountAt, pages);
    PutWord(block, kit::StripWidthAt, program.StripWidth());
    PutWord(block, kit::PanStepAt, program.panStep);
    PutWord(block, kit::MaxViewOffsetAt, program.maxViewOffset);
    block[kit::FlagsAt] = program.iceColours ? kit::IceColoursFlag : 0;
    block[kit::CreditAt] = static_cast<std::uint8_t>(program.credit.size());
    std::copy(program.credit.begin(), program.credit.end(), block.begin() + kit::CreditAt + 1);
    block[kit::NameAt] = static_cast<std::uint8_t>(program.name.size());
    std::copy(program.name.begin(), program.name.end(), block.begin() + kit::NameAt + 1);
    std::copy(program.pageColumns.begin(), program.pageColumns.end(), block.begin() + kit::PageColumnsAt);
    std::copy(program.pageRecords.begin(), program.pageRecords.end(),
              block.begin() + kit::RecordsAt(capacity.maxPages));
    return block;
}

KitCapacity CapacityOfBlock(const std::vector<std::uint8_t>& block, const std::string& where) {
    if (block.size() < static_cast<std::size_t>(kit::HeaderBytes) ||
        std::memcmp(block.data(), kit::Marker, kit::MarkerBytes) != 0)
        throw ArtError(where, "no kit program data block");
    if (Word(block, kit::VersionAt) != kit::LayoutVersion)
        throw ArtError(where, "the kit program's data block has layout version " +
                                  std::to_string(Word(block, kit::VersionAt)) + ", not " +
                                  std::to_string(kit::LayoutVersion));
    KitCapacity capacity{Word(block, kit::MaxPagesAt), Word(block, kit::MaxStripWidthAt)};
    if (capacity.maxPages < 1 || capacity.maxPages > kit::MostPages || capacity.maxStripWidth < PageWidth ||
        capacity.maxStripWidth > capacity.maxPages * PageWidth)
        throw ArtError(where, "the kit program's data block gives an impossible capacity");
    return capacity;
}

KitProgram DecodeKitBlock(const std::vector<std::uint8_t>& block, const std::string& where) {
    const KitCapacity capacity = CapacityOfBlock(block, where);
    KitProgram program;
    const int pages = Word(block, kit::PageCountAt);
    if (pages > capacity.maxPages ||
        block.size() < static_cast<std::size_t>(kit::RecordsAt(capacity.maxPages) + pages * PageRecordBytes))
        throw ArtError(where, "the kit program's data block is cut short");
    program.pageColumns.assign(block.begin() + kit::PageColumnsAt, block.begin() + kit::PageColumnsAt + pages);
    const auto records = block.begin() + kit::RecordsAt(capacity.maxPages);
    program.pageRecords.assign(records, records + pages * PageRecordBytes);
    program.panStep = Word(block, kit::PanStepAt);
    program.maxViewOffset = static_cast<std::int16_t>(Word(block, kit::MaxViewOffsetAt));
    program.iceColours = (block[kit::FlagsAt] & kit::IceColoursFlag) != 0;
    const int creditLength = std::min<int>(block[kit::CreditAt], kit::CreditCapacity);
    program.credit.assign(block.begin() + kit::CreditAt + 1, block.begin() + kit::CreditAt + 1 + creditLength);
    const int nameLength = std::min<int>(block[kit::NameAt], kit::NameCapacity);
    program.name.assign(block.begin() + kit::NameAt + 1, block.begin() + kit::NameAt + 1 + nameLength);
    return program;
}

FoundKitBlock FindKitBlock(const std::vector<std::uint8_t>& file, const std::string& where) {
    const auto marker = std::begin(kit::Marker);
    const auto markerEnd = marker + kit::MarkerBytes;
    auto found = std::search(file.begin(), file.end(), marker, markerEnd);
    if (found == file.end()) throw ArtError(where, "not a kit program: it holds no data block");
    if (std::search(found + 1, file.end(), marker, markerEnd) != file.end())
        throw ArtError(where, "not a kit program: it holds more than one data block");
    FoundKitBlock result;
    result.offset = static_cast<std::size_t>(found - file.begin());
    const std::vector<std::uint8_t> header(found, found + std::min<std::ptrdiff_t>(file.end() - found, kit::HeaderBytes));
    result.capacity = CapacityOfBlock(header, where);
    if (file.size() - result.offset < static_cast<std::size_t>(kit::BlockBytes(result.capacity.maxPages)))
        throw ArtError(where, "not a kit program: its data block is cut short");
    return result;
}

std::vector<std::uint8_t> MakeFromKit(const std::vector<std::uint8_t>& kit, const KitProgram& program,
                                      const std::string& where) {
    const FoundKitBlock found = FindKitBlock(kit, where);
    const std::vector<std::uint8_t> block = EncodeKitBlock(program, found.capacity, where);
    std::vector<std::uint8_t> made = kit;
    std::copy(block.begin(), block.end(), made.begin() + static_cast<std::ptrdiff_t>(found.offset));
    return made;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 + 1);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned value = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                               (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += Base64Digits[(value >> 18) & 63];
        text += Base64Digits[(value >> 12) & 63];
        text += i + 1 < bytes.size() ? Base64Digits[(value >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? Base64Digits[value & 63] : '=';
        if ((i / 3 + 1) % 19 == 0) text += '\n';  // lines of 76 characters
    }
    return text;
}

bool FromBase64(const std::string& text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    unsigned value = 0;
    int bits = 0;
    bool ended = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        if (c == '=') {
            ended = true;
            continue;
        }
        const char* digit = std::strchr(Base64Digits, c);
        if (ended || c == '\0' || digit == nullptr) return false;
        value = (value << 6) | static_cast<unsigned>(digit - Base64Digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((value >> bits) & 0xFF));
        }
    }
    return true;
}

std::string PageDataBlock(const KitProgram& program, KitCapacity capacity) {
    std::vector<std::uint8_t> block = EncodeKitBlock(program, capacity, program.name);
    // The page fills the rest of the program's block with zeros itself.
    block.resize(kit::RecordsAt(capacity.maxPages) + program.pageColumns.size() * PageRecordBytes);
    std::string text = PageDataBegin;
    text += "\n<header class=\"program-words\"><h1 id=\"program-name\">" + HtmlText(program.name) +
            "</h1><p id=\"program-credit\">" + HtmlText(program.credit) + "</p></header>\n";
    text += "<script type=\"application/octet-stream\" id=\"program-data\">\n" + Base64(block) + "\n</script>\n";
    text += PageDataEnd;
    return text;
}

namespace {

struct PageDataPlace {
    std::size_t begin = 0;
    std::size_t end = 0;  // past PageDataEnd
    std::vector<std::uint8_t> block;
};

PageDataPlace FindPageData(const std::string& page, const std::string& where) {
    PageDataPlace place;
    place.begin = page.find(PageDataBegin);
    const std::size_t end = place.begin == std::string::npos ? std::string::npos : page.find(PageDataEnd, place.begin);
    if (place.begin == std::string::npos || end == std::string::npos ||
        page.find(PageDataBegin, place.begin + 1) != std::string::npos)
        throw ArtError(where, "not a kit page: it holds no single marked program data block");
    place.end = end + std::strlen(PageDataEnd);
    const std::string opening = "id=\"program-data\">";
    const std::size_t data = page.find(opening, place.begin);
    const std::size_t dataEnd = data == std::string::npos ? data : page.find("</script>", data);
    if (data == std::string::npos || dataEnd == std::string::npos || dataEnd > end ||
        !FromBase64(page.substr(data + opening.size(), dataEnd - data - opening.size()), place.block))
        throw ArtError(where, "not a kit page: its program data block holds no readable data");
    return place;
}

}  // namespace

std::vector<std::uint8_t> PageBlockBytes(const std::string& page, const std::string& where) {
    return FindPageData(page, where).block;
}

std::string ReplacePageData(const std::string& page, const KitProgram& program, const std::string& where) {
    const PageDataPlace place = FindPageData(page, where);
    const KitCapacity capacity = CapacityOfBlock(place.block, where);
    EncodeKitBlock(program, capacity, where);  // refuses what the page cannot hold, naming it
    return page.substr(0, place.begin) + PageDataBlock(program, capacity) + page.substr(place.end);
}

}  // namespace art
