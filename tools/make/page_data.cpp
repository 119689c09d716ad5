/*
 * Writes a program's name, credit, art facts and encoded block into a kit page as HTML, and reads
 * the block back out. ReplacePageData finds the marked data in the page, takes the capacity from
 * the block already there, encodes the new program to that capacity and swaps the marked region,
 * then swaps the marked words of the head if the page has them. The block travels as kit block
 * bytes, deflated, then base64; reading undoes these in reverse. The marker strings are shared by
 * writing and searching, so both sides change together.
 */
#include "tools/make/page_data.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codepage/cp437.h"
#include "programs/kit/kit_block.h"
#include "tools/common/art_error.h"
#include "tools/common/utf8.h"
#include "tools/make/deflate.h"
#include "viewer/page_format.h"

namespace art {

namespace {

// A digit's index is its 6-bit value: Base64 looks up by index, FromBase64 searches for the
// character and takes its offset.
constexpr char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Utf8OfCp437(const std::string& cp437) {
    std::string text;
    for (unsigned char byte : cp437) AppendUtf8(text, codepage::Cp437ToUnicode(byte));
    return text;
}

// Code page 437 text as HTML text.
std::string HtmlText(const std::string& cp437) { return HtmlEscaped(Utf8OfCp437(cp437)); }

// A SAUCE text field without the blanks around it.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // A field of blanks alone gives npos, which substr would answer with an exception, so it
    // returns early.
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A SAUCE date, CCYYMMDD, as the page shows it ("18 December 2026") and in
// ISO form; both empty where the field holds no date.
struct PageDate {
    std::string shown;
    std::string iso;
};

// "20261218" gives "18 December 2026" and "2026-12-18". The two strings are filled or empty
// together, so callers test just one.
PageDate DateOf(const std::string& field) {
    const std::string date = Trimmed(field);
    // With eight digits assured, the std::stoi calls below cannot throw.
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return {};
    const int year = std::stoi(date.substr(0, 4)), month = std::stoi(date.substr(4, 2)),
              day = std::stoi(date.substr(6, 2));
    constexpr int Days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month's range is tested before it indexes Days. Days allows 29 for February, so the leap
    // test settles that day: 29 February passes in 2000 but not in 1900.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > Days[month - 1] || (month == 2 && day == 29 && !leap))
        return {};
    constexpr const char* Months[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    // The shown day loses its leading zero through the int ("5 March"), while the ISO form keeps
    // the field's own digits ("05").
    return {std::to_string(day) + " " + Months[month - 1] + " " + date.substr(0, 4),
            date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)};
}

// The page's title: the name and the credit line (the name alone where the
// credit line is empty or is the name).
std::string TitleText(const KitProgram& program) {
    // The credit becomes UTF-8 and loses its outer blanks before the comparison, so a padded
    // credit equal to the name is not shown twice.
    const std::string credit = Trimmed(Utf8OfCp437(program.credit));
    return credit.empty() || credit == program.name ? program.name : program.name + ": " + credit;
}

// The title, then each SAUCE fact the art has, as sentences.
std::string DescriptionText(const KitProgram& program, const ArtInfo& info) {
    std::string text = TitleText(program) + ".";
    // An invalid date comes back empty from DateOf and is skipped like any other empty fact.
    const std::pair<const char*, std::string> facts[] = {
        {"Title", Trimmed(info.title)},
        {"Author", Trimmed(info.author)},
        {"Group", Trimmed(info.group)},
        {"Date", DateOf(info.date).shown},
    };
    for (const auto& [label, value] : facts)
        if (!value.empty()) text += std::string(" ") + label + ": " + value + ".";
    return text;
}

}  // namespace

// Going byte by byte is enough for UTF-8, as the bytes of a multi-byte character are all 0x80 or
// above and never match a case. Both quotes are escaped because the result also goes into
// attribute values.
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

std::string Base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Four characters for each group of three bytes begun, plus a newline per 57 bytes (19
    // groups): 57 bytes reserve 76 + 1 + 1 = 78.
    text.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 57 + 1);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Bytes missing from the last group count as zero, and '=' replaces the digits that would
        // hold nothing but them: the single byte 0x4D gives "TQ==".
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

// Skips blanks and line ends, and returns false on a foreign character or a digit after '='; bytes
// may then hold a partial result. Fewer than 8 bits left at the end are dropped.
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
        // strchr also matches the string's terminator, so a zero byte needs its own test.
        if (ended || c == '\0' || digit == nullptr) return false;
        // Old bits run off the top of the unsigned value harmlessly, since at most 12 are pending
        // at once.
        value = (value << 6) | static_cast<unsigned>(digit - Base64Digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>((value >> bits) & 0xFF));
        }
    }
    return true;
}

const char PageWordsBegin[] = "<!--BEGIN STRIP PAGE WORDS-->";
const char PageWordsEnd[] = "<!--END STRIP PAGE WORDS-->";

// Title and description are escaped once and used both as element text and in attributes. Escaping
// '<' also keeps a credit from forming a marker or a closing tag.
std::string PageWordsBlock(const KitProgram& program, const ArtInfo& info) {
    const std::string title = HtmlEscaped(TitleText(program));
    const std::string description = HtmlEscaped(DescriptionText(program, info));
    std::string text = PageWordsBegin;
    text += "\n<title>" + title + "</title>\n";
    text += "<meta name=\"description\" content=\"" + description + "\">\n";
    text += "<meta property=\"og:title\" content=\"" + title + "\">\n";
    text += "<meta property=\"og:description\" content=\"" + description + "\">\n";
    text += "<meta property=\"og:type\" content=\"website\">\n";
    text += PageWordsEnd;
    return text;
}

std::string PageDataBlock(const KitProgram& program, KitCapacity capacity, const ArtInfo& info) {
    // An error raised here names the program; ReplacePageData encodes beforehand so that its
    // errors name the output.
    std::vector<std::uint8_t> block = EncodeKitBlock(program, capacity, program.name);
    // The page fills the rest of the program's block with zeros itself.
    block.resize(kit::UsedBlockBytes(capacity.maxPages, program.PageCount()));
    std::string text = PageDataBegin;
    text += "\n<header class=\"program-words\"><h1 id=\"program-name\">" + HtmlText(program.name) +
            "</h1><p id=\"program-credit\">" + HtmlText(program.credit) + "</p>";
    // The group and the date, where the art has them, under the credit line.
    const std::string group = Trimmed(info.group);
    // The date goes into the HTML unescaped because DateOf yields only digits, month names, blanks
    // and hyphens.
    const PageDate date = DateOf(info.date);
    if (!group.empty() || !date.shown.empty()) {
        text += "<p id=\"program-facts\">" + HtmlEscaped(group);
        if (!group.empty() && !date.shown.empty()) text += ", ";
        if (!date.shown.empty()) text += "<time datetime=\"" + date.iso + "\">" + date.shown + "</time>";
        text += "</p>";
    }
    text += "</header>\n";
    // Raw deflate in base64: the page reads it with DecompressionStream("deflate-raw").
    text += "<script type=\"application/octet-stream\" id=\"program-data\">\n" + Base64(Deflate(block)) +
            "\n</script>\n";
    text += PageDataEnd;
    return text;
}

namespace {

// Where the marked region lies in the page, as offsets from its opening marker, and the inflated
// block found inside it.
struct PageDataPlace {
    std::size_t begin = 0;
    std::size_t end = 0;  // past PageDataEnd
    std::vector<std::uint8_t> block;
};

PageDataPlace FindPageData(const std::string& page, const std::string& where) {
    PageDataPlace place;
    place.begin = page.find(PageDataBegin);
    const std::size_t end = place.begin == std::string::npos ? std::string::npos : page.find(PageDataEnd, place.begin);
    // The search for a second opening marker starts one past the first, so that it does not find
    // the first again.
    if (place.begin == std::string::npos || end == std::string::npos ||
        page.find(PageDataBegin, place.begin + 1) != std::string::npos)
        throw ArtError(where, "not a kit page: it holds no single marked program data block");
    place.end = end + std::strlen(PageDataEnd);
    // Must match the end of the script tag PageDataBlock writes, or pages made here could not be
    // read back.
    const std::string opening = "id=\"program-data\">";
    const std::size_t data = page.find(opening, place.begin);
    // Base64 has no '<', so the first closing tag after the opening ends the data.
    const std::size_t dataEnd = data == std::string::npos ? data : page.find("</script>", data);
    std::vector<std::uint8_t> packed;
    // A dataEnd beyond the closing marker means the script lies outside the marked region. The
    // newlines around the base64 need no trimming, as FromBase64 skips them.
    if (data == std::string::npos || dataEnd == std::string::npos || dataEnd > end ||
        !FromBase64(page.substr(data + opening.size(), dataEnd - data - opening.size()), packed) ||
        !Inflate(packed, place.block, kit::BlockBytes(kit::MostPages)))
        throw ArtError(where, "not a kit page: its program data block holds no readable data");
    return place;
}

}  // namespace

std::vector<std::uint8_t> PageBlockBytes(const std::string& page, const std::string& where) {
    return FindPageData(page, where).block;
}

std::string ReplacePageData(const std::string& page, const KitProgram& program, const std::string& where,
                            const ArtInfo& info) {
    const PageDataPlace place = FindPageData(page, where);
    // The capacity comes from the kit page's own block, so the new block is laid out for the page
    // that will hold it.
    const KitCapacity capacity = CapacityOfBlock(place.block, where);
    EncodeKitBlock(program, capacity, where);  // refuses what the page cannot hold, naming it
    // The offsets in place belong to page and not to made, whose data block may differ in length;
    // the head's markers are therefore searched for afresh in made.
    std::string made = page.substr(0, place.begin) + PageDataBlock(program, capacity, info) + page.substr(place.end);
    // The head's words, where the kit page marks them.
    const std::size_t words = made.find(PageWordsBegin);
    // A page without marked words is accepted and keeps its head as it was; an opening marker that
    // is unclosed or repeated is refused.
    if (words == std::string::npos) return made;
    const std::size_t wordsEnd = made.find(PageWordsEnd, words);
    if (wordsEnd == std::string::npos || made.find(PageWordsBegin, words + 1) != std::string::npos)
        throw ArtError(where, "not a kit page: its head holds no single marked block of words");
    // The replaced span includes both markers, and PageWordsBlock writes them again, so they stay
    // in the page.
    return made.replace(words, wordsEnd + std::strlen(PageWordsEnd) - words, PageWordsBlock(program, info));
}

}  // namespace art
