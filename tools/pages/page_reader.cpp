// The SAUCE fields, the glyph layer, the legend and the colour layer.
#include "tools/pages/page_reader.h"

#include <map>
#include <optional>

#include "codepage/cp437.h"
#include "tools/common/art_error.h"
#include "tools/common/colour_names.h"
#include "tools/common/utf8.h"
#include "tools/pages/art_info_fields.h"
#include "tools/pages/source_lines.h"

namespace art {

namespace {

// A cursor over the source's lines that moves only forward. Peek looks at the current line and
// Take steps past it; Fail names the line the cursor is on, so a check on a line has to come
// before its Take. The lines are views into the text given to the constructor, which must outlive
// the reader.
class SourceReader {
public:
    SourceReader(std::string_view text, const std::string& file) : file_(file), lines_(SourceLines(text, file)) {}

    bool AtEnd() const { return next_ >= lines_.size(); }
    // `next_` counts from 0 and messages from 1; at the end this is one past the last line.
    int LineNumber() const { return static_cast<int>(next_) + 1; }
    // The end looks like an empty line here, so a caller that must tell them apart asks AtEnd
    // first.
    std::string_view Peek() const { return AtEnd() ? std::string_view() : lines_[next_]; }
    // Has no bounds check: the caller must know that a line is left.
    std::string_view Take() { return lines_[next_++]; }
    [[noreturn]] void Fail(int column, const std::string& message) const {
        throw ArtError(file_, LineNumber(), column, message);
    }
    const std::string& File() const { return file_; }

    std::string_view TakeField(const InfoField& field, std::string& value) {
        if (AtEnd()) Fail(1, "the file ends before '" + std::string(field.name) + ":'");
        // The value is read before the cursor moves, so an error carries this line's number.
        value = ReadInfoField(Peek(), field, file_, LineNumber());
        return Take();
    }

    void TakeHeading(std::string_view heading) {
        if (AtEnd()) Fail(1, "the file ends before '" + std::string(heading) + "'");
        if (Peek() != heading) Fail(1, "expected '" + std::string(heading) + "'");
        Take();
    }

    // One row of a layer as code points, with its length checked. `layer`
    // names the layer in messages; `nextHeading` is what may end it early.
    std::u32string TakeRow(std::string_view layer, std::string_view nextHeading, int rowsSoFar) {
        // The colour layer passes an empty `nextHeading`, so there an empty line counts as the
        // layer's early end.
        if (AtEnd() || Peek() == nextHeading) {
            Fail(1, "the " + std::string(layer) + " layer has " + std::to_string(rowsSoFar) + " rows; a page has 25");
        }
        std::size_t bad = 0;
        const auto row = DecodeUtf8(Peek(), &bad);
        if (!row) {
            // The good bytes before `bad` are decoded again to turn a byte offset into a character
            // column: after three two-byte characters `bad` is 6 and the column is 4.
            const auto before = DecodeUtf8(Peek().substr(0, bad));
            Fail(static_cast<int>(before ? before->size() : 0) + 1, "invalid UTF-8");
        }
        // A long row is reported at column 81, its first extra character; a short one just past
        // its end, so 78 characters give column 79.
        if (row->size() > PageWidth) {
            Fail(PageWidth + 1, "the row has " + std::to_string(row->size()) + " characters; a page row has 80");
        }
        if (row->size() < PageWidth) {
            Fail(static_cast<int>(row->size()) + 1,
                 "the row has " + std::to_string(row->size()) + " characters; a page row has 80");
        }
        // Taken last, so that each failure above still names this row's line.
        Take();
        return *row;
    }

private:
    std::string file_;
    std::vector<std::string_view> lines_;
    std::size_t next_ = 0;
};

std::string Quoted(char32_t codePoint) {
    std::string text = "'";
    AppendUtf8(text, codePoint);
    return text + "'";
}

// Four hex digits up to FFFFh and six above it: 41h gives U+0041, 1F600h gives U+01F600.
std::string CodePointName(char32_t codePoint) {
    static const char* Hex = "0123456789ABCDEF";
    std::string digits;
    for (int shift = codePoint > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        digits.push_back(Hex[(codePoint >> shift) & 15]);
    return "U+" + digits;
}

// The symbol for character 00h is tested first, as it stands for a byte but is no code page 437
// character. An empty result means the character has no byte.
std::optional<std::uint8_t> GlyphByte(char32_t codePoint) {
    if (codePoint == NullCellSymbol) return 0;
    return codepage::UnicodeToCp437(codePoint);
}

void ReadGlyphLayer(SourceReader& reader, PageSource& page) {
    reader.TakeHeading("glyphs:");
    for (int row = 0; row < PageDepth; ++row) {
        // Kept from before TakeRow steps on, because a bad character is found only after the row
        // is taken.
        const int line = reader.LineNumber();
        const std::u32string glyphs = reader.TakeRow("glyph", "legend:", row);
        for (int column = 0; column < PageWidth; ++column) {
            const auto byte = GlyphByte(glyphs[column]);
            if (!byte) {
                // A control character is named by its code point alone, so it does not get into
                // the message raw.
                std::string shown = glyphs[column] >= 0x20 ? Quoted(glyphs[column]) + " " : std::string();
                throw ArtError(
                    reader.File(), line, column + 1,
                    "character " + shown + "(" + CodePointName(glyphs[column]) + ") has no code page 437 form");
            }
            page.cells.At(row, column).character = *byte;
        }
    }
}

// A key need not be a code page 437 character. The letters that LegendForCells picks itself all
// pass this test.
bool IsLetterKey(char32_t key) { return key > 0x20 && key != 0x7F && key != U'=' && key != NullCellSymbol; }

// "<letter> = <colour> on <colour>"
void ReadLegendLine(SourceReader& reader, std::map<char32_t, std::uint8_t>& letters, PageSource& page) {
    const std::string_view text = reader.Peek();
    const auto codePoints = DecodeUtf8(text);
    if (!codePoints) reader.Fail(1, "invalid UTF-8");
    const std::u32string& line = *codePoints;
    const std::u32string separator = U" = ";
    // The empty test has to come first: both line[0] and the compare from position 1 need at least
    // one character.
    if (line.empty() || !IsLetterKey(line[0]) || line.compare(1, separator.size(), separator) != 0) {
        reader.Fail(1, "expected '<letter> = <colour> on <colour>'");
    }
    const char32_t key = line[0];
    if (letters.count(key)) reader.Fail(1, "colour letter " + Quoted(key) + " is listed twice");
    const std::u32string colours = line.substr(1 + separator.size());
    const std::size_t on = colours.find(U" on ");
    // In "b = blue on black" the foreground starts at column 1 + 3 + 1 = 5. " on " is found at
    // index 4 of the colours, which puts the background at column 5 + 4 + 4 = 13.
    const int foregroundColumn = 1 + static_cast<int>(separator.size()) + 1;
    if (on == std::u32string::npos) reader.Fail(foregroundColumn, "expected '<colour> on <colour>'");
    const std::string foreground = EncodeUtf8(colours.substr(0, on));
    const std::string background = EncodeUtf8(colours.substr(on + 4));
    const int backgroundColumn = foregroundColumn + static_cast<int>(on) + 4;
    const auto fg = ColourByName(foreground);
    if (!fg) reader.Fail(foregroundColumn, "unknown colour '" + foreground + "'");
    const auto bg = ColourByName(background);
    if (!bg) reader.Fail(backgroundColumn, "unknown colour '" + background + "'");
    if (*bg >= 8) {
        reader.Fail(backgroundColumn, "background '" + background +
                                          "' would set the blink bit; a background is one of the first eight colours");
    }
    // The foreground fills the low four bits and the background bits 4 to 6: 14 on 1 gives 1Eh.
    // The check above keeps bit 7 clear.
    const auto attribute = static_cast<std::uint8_t>(*fg | (*bg << 4));
    // The map serves the colour layer's lookups, while page.legend keeps the listed order. Two
    // letters may name the same attribute; only a repeated letter is refused.
    letters[key] = attribute;
    page.legend.emplace_back(key, attribute);
    reader.Take();
}

// Runs until "colours:" or the end of the text. A blank line is not skipped but fails as a bad
// legend line.
void ReadLegend(SourceReader& reader, PageSource& page, std::map<char32_t, std::uint8_t>& letters) {
    reader.TakeHeading("legend:");
    while (!reader.AtEnd() && reader.Peek() != "colours:") ReadLegendLine(reader, letters, page);
}

// Fills in the attributes of cells whose characters ReadGlyphLayer has set. `letters` must already
// hold the whole legend, for a key missing from it is an error.
void ReadColourLayer(SourceReader& reader, PageSource& page, const std::map<char32_t, std::uint8_t>& letters) {
    reader.TakeHeading("colours:");
    for (int row = 0; row < PageDepth; ++row) {
        const int line = reader.LineNumber();
        const std::u32string keys = reader.TakeRow("colour", "", row);
        for (int column = 0; column < PageWidth; ++column) {
            const auto found = letters.find(keys[column]);
            if (found == letters.end()) {
                throw ArtError(reader.File(), line, column + 1,
                               "colour letter " + Quoted(keys[column]) + " is not in the legend");
            }
            page.cells.At(row, column).attribute = found->second;
        }
    }
}

}  // namespace

// The calls follow the order of the source, since the reader cannot go back. The cells are filled
// in two passes, characters first and attributes after the legend.
PageSource ParsePageSource(std::string_view text, const std::string& fileName) {
    SourceReader reader(text, fileName);
    PageSource page;
    reader.TakeField(TitleField, page.info.title);
    reader.TakeField(AuthorField, page.info.author);
    reader.TakeField(GroupField, page.info.group);
    reader.TakeField(DateField, page.info.date);
    ReadGlyphLayer(reader, page);
    std::map<char32_t, std::uint8_t> letters;
    ReadLegend(reader, page, letters);
    ReadColourLayer(reader, page, letters);
    // Empty lines may follow the last row, but a line holding even one space is refused.
    while (!reader.AtEnd()) {
        if (!reader.Peek().empty()) reader.Fail(1, "unexpected text after the colour layer");
        reader.Take();
    }
    return page;
}

}  // namespace art
