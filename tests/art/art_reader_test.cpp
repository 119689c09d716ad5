// What the .ANS and XBin readers make of the sequences and runs that real
// art files hold: each snippet and the cells it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "tools/common/art_error.h"
#include "tools/formats/ans_reader.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"

namespace {

using namespace art;

struct Expected {
    int row, column;
    Cell cell;
};

// A SAUCE record for an .ANS file: width, height, flags, and comment lines before it.
std::string WithSauce(const std::string& art, int width, int height, std::uint8_t flags = 0,
                      const std::vector<std::string>& comments = {}) {
    SauceRecord record;
    record.info = {"snippet", "QuiNDAX", "VaNTiLORE", "20261218"};
    record.dataType = SauceCharacterData;
    record.fileType = SauceAnsiFile;
    record.tinfo1 = static_cast<std::uint16_t>(width);
    record.tinfo2 = static_cast<std::uint16_t>(height);
    record.flags = flags;
    record.comments = static_cast<std::uint8_t>(comments.size());
    std::string block;
    if (!comments.empty()) {
        block = "COMNT";
        for (const std::string& line : comments) block += line + std::string(64 - line.size(), ' ');
    }
    return art + "\x1A" + block + EncodeSauce(record);
}

struct AnsCase {
    const char* what;
    std::string file;
    int width, height;
    std::vector<Expected> cells;
};

// clang-format off
const AnsCase AnsCases[] = {
    {"CR LF ends a line", "ab\r\ncd", 80, 2, {{0, 0, {'a', 0x07}}, {1, 1, {'d', 0x07}}, {0, 2, {' ', 0x07}}}},
    {"bold is the bright foreground", "\x1b[1;31mX\x1b[22mY", 80, 1, {{0, 0, {'X', 0x0C}}, {0, 1, {'Y', 0x04}}}},
    {"blink is bit 7", "\x1b[5;44mX\x1b[25mY", 80, 1, {{0, 0, {'X', 0x97}}, {0, 1, {'Y', 0x17}}}},
    {"reverse swaps the colours", "\x1b[7;32;41mX\x1b[27mY", 80, 1, {{0, 0, {'X', 0x24}}, {0, 1, {'Y', 0x42}}}},
    {"90-97 and 100-107 are the bright halves", "\x1b[93;104mX", 80, 1, {{0, 0, {'X', 0x9E}}}},
    {"SGR 0, 39 and 49 reset", "\x1b[1;33;45m\x1b[39mA\x1b[49mB\x1b[mC", 80, 1,
     {{0, 0, {'A', 0x5F}}, {0, 1, {'B', 0x0F}}, {0, 2, {'C', 0x07}}}},
    {"CUP is one-based, row then column", "\x1b[3;5HX\x1b[HY\x1b[2fZ", 80, 3, {{2, 4, {'X', 0x07}}, {0, 0, {'Y', 0x07}}, {1, 0, {'Z', 0x07}}}},
    {"moves stop at the edges", "\x1b[10A\x1b[200CX\x1b[2B\x1b[300DY", 80, 3, {{0, 79, {'X', 0x07}}, {2, 0, {'Y', 0x07}}}},
    {"a move with no count is one", "ab\x1b[D\x1b[DX\x1b[BY\x1b[AZ", 80, 2, {{0, 0, {'X', 0x07}}, {1, 1, {'Y', 0x07}}, {0, 2, {'Z', 0x07}}}},
    {"ED clears what was drawn and homes the cursor", "ab\r\ncd\x1b[2Jx", 80, 2,
     {{0, 0, {'x', 0x07}}, {0, 1, {' ', 0x07}}, {1, 1, {' ', 0x07}}}},
    {"ED blanks the screen in the current colour", "\x1b[44m\x1b[J\x1b[0mX\r\n\r\nY", 80, 3,
     {{0, 0, {'X', 0x07}}, {0, 1, {' ', 0x17}}, {1, 40, {' ', 0x17}}, {2, 0, {'Y', 0x07}}}},
    {"EL clears to the end of the line in the current colour", "abcdef\x1b[3D\x1b[41m\x1b[K", 80, 1,
     {{0, 2, {'c', 0x07}}, {0, 3, {' ', 0x47}}, {0, 79, {' ', 0x47}}}},
    {"a newer EL 1 over an older EL 0 of another colour", "abcdefgh\x1b[1;3H\x1b[41m\x1b[K\x1b[1;6H\x1b[42m\x1b[1Kx", 80, 1,
     {{0, 0, {' ', 0x27}}, {0, 4, {' ', 0x27}}, {0, 5, {'x', 0x27}}, {0, 6, {' ', 0x47}}, {0, 79, {' ', 0x47}}}},
    {"an ED after an EL blanks the row in its own colour", "ab\x1b[44m\x1b[K\x1b[45m\x1b[J\x1b[0mx\x1b[3;1H", 80, 1,
     {{0, 0, {'x', 0x07}}, {0, 1, {' ', 0x57}}, {0, 79, {' ', 0x57}}}},
    {"EL 1 and 2", "abcd\x1b[2D\x1b[1Kx\r\nefg\x1b[2K", 80, 2,
     {{0, 0, {' ', 0x07}}, {0, 1, {' ', 0x07}}, {0, 2, {'x', 0x07}}, {0, 3, {'d', 0x07}}, {1, 0, {' ', 0x07}}}},
    {"cursor save and restore", "ab\x1b[s\x1b[3;1Hcd\x1b[uX", 80, 3, {{0, 2, {'X', 0x07}}, {2, 1, {'d', 0x07}}}},
    {"a full row wraps only when the next character comes", std::string(80, 'x') + "\r\ny", 80, 2,
     {{0, 79, {'x', 0x07}}, {1, 0, {'y', 0x07}}}},
    {"rows wrap at the SAUCE width", WithSauce(std::string(41, 'x'), 40, 0), 40, 2, {{1, 0, {'x', 0x07}}}},
    {"the SAUCE height is the least height", WithSauce("x", 80, 25), 80, 25, {{24, 79, {' ', 0x07}}}},
    {"1Ah ends the art", "ab\x1a\x1b[5qZZ", 80, 1, {{0, 1, {'b', 0x07}}, {0, 2, {' ', 0x07}}}},
    {"wrap and cursor modes change nothing", "\x1b[?7h\x1b[?25l\x1b[=7hX\x1b[?25h", 80, 1, {{0, 0, {'X', 0x07}}}},
    {"other control bytes are glyphs", "\x07\x08\x09\x01", 80, 1, {{0, 0, {0x07, 0x07}}, {0, 3, {0x01, 0x07}}}},
    {"a long number saturates", "\x1b[99999999999999999999B\x1b[1AX", 80, 20000, {{19999, 0, {'X', 0x07}}}},
};
// clang-format on

TEST(AnsReader, EachSnippetGivesItsCells) {
    for (const AnsCase& c : AnsCases) {
        try {
            const ImportedArt art = ImportAns(c.file, "snippet.ans");
            ASSERT_EQ(art.cells.width, c.width) << c.what;
            ASSERT_EQ(art.cells.height, c.height) << c.what;
            for (const Expected& e : c.cells) {
                EXPECT_EQ(art.cells.At(e.row, e.column), e.cell)
                    << c.what << ": row " << e.row << ", column " << e.column;
            }
        } catch (const ArtError& error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}

TEST(AnsReader, SauceGivesTheFactsTheIceFlagAndTheComments) {
    const ImportedArt art =
        ImportAns(WithSauce("\x1b[5;41mX", 80, 1, SauceIceColours, {"drawn at night", "for the strip"}), "ice.ans");
    EXPECT_TRUE(art.iceColours);
    EXPECT_EQ(art.cells.At(0, 0), (Cell{'X', 0xC7}));
    EXPECT_EQ(art.info.title, "snippet");
    EXPECT_EQ(art.comments, (std::vector<std::string>{"drawn at night", "for the strip"}));
    EXPECT_FALSE(ImportAns(WithSauce("X", 80, 1), "plain.ans").iceColours);
}

TEST(AnsReader, WhatACellCannotHoldIsRefusedWithItsOffsetAndSequence) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"ab\x1b[38;5;9mX", "bad.ans: byte 2: ESC[38;5;9m: SGR 38 has no text-mode colour or attribute"},
        {"\x1b[4mX", "bad.ans: byte 0: ESC[4m: SGR 4 has no text-mode colour or attribute"},
        {"x\x1b]0;title\x07", "bad.ans: byte 1: ESC]: only ESC [ sequences belong in art files"},
        {"\x1b[5n", "bad.ans: byte 0: ESC[5n: a sequence that art cannot carry"},
        {"\x1b[?1049h", "bad.ans: byte 0: ESC[?1049h: a terminal mode that art cannot carry"},
        {"ab\x1b[12;", "bad.ans: byte 2: ESC[12;: the file ends inside an escape sequence"},
        {"\x1b[1\x0d", "bad.ans: byte 0: ESC[1\x0d: not a complete escape sequence"},
        {"\x1b[3K", "bad.ans: byte 0: ESC[3K: no such erase"},
    };
    // clang-format on
    art_test::ExpectRefusals(cases, [](const std::string& file) { ImportAns(file, "bad.ans"); });
}

std::string XBin(int width, int height, std::uint8_t flags, const std::string& body) {
    std::string file = "XBIN\x1A";
    for (int word : {width, height}) {
        file.push_back(static_cast<char>(word & 0xFF));
        file.push_back(static_cast<char>(word >> 8));
    }
    file.push_back(16);
    file.push_back(static_cast<char>(flags));
    return file + body;
}

std::string VgaPalette6Bit() {
    // clang-format off
    const int levels[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
                               {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    // clang-format on
    std::string bytes;
    for (const auto& rgb : levels) {
        for (int level : rgb) bytes.push_back(static_cast<char>(level));
    }
    return bytes;
}

// The screen drawn the plain way, every ED and EL filling its cells at once:
// what the reader must give for text, line ends, positions, erases and
// colours, however it keeps its erases.
class PlainScreen {
public:
    explicit PlainScreen(int width) : width_(width) {}
    void Put(char character) {
        if (column_ >= width_) {
            column_ = 0;
            ++row_;
        }
        Reach();
        cells_[Index(column_++)] = Cell{static_cast<std::uint8_t>(character), attribute_};
    }
    void LineEnd(bool feed) {
        column_ = 0;
        row_ += feed ? 1 : 0;
    }
    void MoveTo(int row, int column) {
        row_ = row;
        column_ = std::min(column, width_ - 1);
    }
    void Colour(std::uint8_t attribute) { attribute_ = attribute; }
    void EraseDisplay() {
        fill_ = Cell{' ', attribute_};
        std::fill(cells_.begin(), cells_.end(), fill_);
        row_ = column_ = 0;
    }
    void EraseLine(int mode) {
        Reach();
        const int column = std::min(column_, width_ - 1);
        for (int c = mode == 0 ? column : 0; c < (mode == 1 ? column + 1 : width_); ++c)
            cells_[Index(c)] = {' ', attribute_};
    }
    CellGrid Cells() const {
        CellGrid grid(width_, rows_);
        grid.cells = cells_;
        return grid;
    }

private:
    void Reach() {
        rows_ = std::max(rows_, row_ + 1);
        cells_.resize(static_cast<std::size_t>(rows_) * width_, fill_);
    }
    std::size_t Index(int column) const { return static_cast<std::size_t>(row_) * width_ + column; }
    int width_, rows_ = 0, row_ = 0, column_ = 0;
    std::uint8_t attribute_ = 0x07;
    Cell fill_;
    std::vector<Cell> cells_;
};

TEST(AnsReader, ErasesGiveTheCellsOfThePlainScreen) {
    const std::pair<const char*, std::uint8_t> colours[] = {
        {"\x1b[0m", 0x07}, {"\x1b[0;44m", 0x17}, {"\x1b[0;41m", 0x47}, {"\x1b[0;1;33m", 0x0E}};
    std::mt19937 random(14);
    for (int round = 0; round < 2000; ++round) {
        const int width = std::array{5, 13, 80}[random() % 3];
        PlainScreen plain(width);
        std::string file;
        for (int piece = static_cast<int>(random() % 60); piece > 0; --piece) {
            const unsigned kind = random() % 8, number = random() % 100;
            if (kind <= 1) {
                for (unsigned n = 0; n <= number % 20; ++n) {
                    file += static_cast<char>('a' + n);
                    plain.Put(static_cast<char>('a' + n));
                }
            } else if (kind == 2) {
                file += colours[number % 4].first;
                plain.Colour(colours[number % 4].second);
            } else if (kind == 3) {
                const int row = static_cast<int>(number % 6), column = static_cast<int>(random() % (width + 3));
                file += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
                plain.MoveTo(row, column);
            } else if (kind <= 5) {
                file += "\x1b[" + std::to_string(number % 3) + "K";
                plain.EraseLine(static_cast<int>(number % 3));
            } else if (kind == 6) {
                file += number % 2 ? "\x1b[J" : "\x1b[2J";
                plain.EraseDisplay();
            } else {
                file += number % 2 ? "\r\n" : "\r";
                plain.LineEnd(number % 2 == 1);
            }
        }
        const ImportedArt art = ImportAns(WithSauce(file, width, 0), "mix.ans");
        ASSERT_EQ(art.cells, plain.Cells()) << "round " << round << ": " << file;
    }
}

TEST(XBinReader, RawAndCompressedCellsAndThePaletteFlag) {
    struct Case {
        const char* what;
        std::string file;
        std::vector<Cell> cells;
        bool ice;
    };
    // clang-format off
    const Case cases[] = {
        {"raw cells", XBin(2, 2, 0, "a\x07" "b\x1f" "c\x2e" "d\x4f"), {{'a', 0x07}, {'b', 0x1F}, {'c', 0x2E}, {'d', 0x4F}}, false},
        {"the VGA palette is the palette", XBin(2, 1, 0x01, VgaPalette6Bit() + "a\x07" "b\x1f"), {{'a', 0x07}, {'b', 0x1F}}, false},
        {"every kind of run, across rows", XBin(4, 2, 0x04 | 0x08, std::string("\x01" "a\x07" "b\x1f", 5) + "\x42x\x01\x02\x03" +
                                                                  "\x81\x1e" "pq" + "\xc0z\x70"),
         {{'a', 0x07}, {'b', 0x1F}, {'x', 0x01}, {'x', 0x02}, {'x', 0x03}, {'p', 0x1E}, {'q', 0x1E}, {'z', 0x70}}, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ImportedArt art = ImportXBin(c.file, "snippet.xb");
        EXPECT_EQ(art.cells.cells, c.cells) << c.what;
        EXPECT_EQ(art.iceColours, c.ice) << c.what;
    }
}

TEST(XBinReader, WhatTheToolsCannotShowIsRefusedClearly) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {XBin(2, 1, 0x01, std::string(48, '\x3f') + "a\x07" "b\x07"),
         "bad.xb: the XBin file carries its own palette; the tools draw with the VGA palette only"},
        {XBin(2, 1, 0x02, std::string(4096, '\0') + "a\x07" "b\x07"),
         "bad.xb: the XBin file carries its own font; the tools draw with the standard VGA font only"},
        {XBin(2, 1, 0x10, "a\x07" "b\x07"), "bad.xb: the XBin file uses 512 characters; a text-mode cell holds one of 256"},
        {XBin(65535, 65535, 0x04, ""), "bad.xb: the XBin header gives 65,535 x 65,535 cells; the limit is 8,000 columns"},
        {XBin(4, 1, 0x04, "\xc7\x20\x07"), "bad.xb: a run of 8 cells goes past the end of the image"},
        {XBin(4, 2, 0x04, "\xc3\x20\x07\x01"), "bad.xb: the cells end at byte 15, before the image is full"},
        {"XBIN\x1a\x50", "bad.xb: not an XBin file (it must start with \"XBIN\" and 1Ah)"},
    };
    // clang-format on
    art_test::ExpectRefusals(cases, [](const std::string& file) { ImportXBin(file, "bad.xb"); });
}

}  // namespace
