// What the .ANS and XBin readers make of the sequences and runs that real
// art files hold: each snippet and the cells it gives, the lines it says,
// and DOS's line rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "tools/common/art_error.h"
#include "tools/formats/ans_reader.h"
#include "tools/formats/bin_reader.h"
#include "tools/formats/format_detection.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"

namespace {

using namespace art;

// Runs byte strings through the importers and compares the returned grid, flags, notes and losses
// with expected values. Most tests loop over a table of cases, with the rejected inputs paired
// with the whole message each must give. WithSauce, XBin and BinCells assemble the input files, so
// a case states only what matters to it. PlainScreen is a second, simpler model of the screen that
// random input is checked against. Rows and columns in the tables count from zero, and a cell's
// attribute byte holds the background in its high four bits and the foreground in its low four.
struct Expected {
    int row, column;
    Cell cell;
};

// A SAUCE record for an .ANS file: width, height, flags, and comment lines before it.
std::string WithSauce(const std::string& art, int width, int height, std::uint8_t flags = 0,
                      const std::vector<std::string>& comments = {}) {
    // The file is laid out as the art, a 1Ah byte, the optional comment block and then the record.
    // A comment line may be at most 64 bytes: the padding length is unsigned, so a longer line
    // would wrap to a huge count.
    SauceRecord record;
    record.info = {"snippet", "QuiNDAX", "VaNTiLORE", "20261218"};
    record.dataType = SauceCharacterData;
    record.fileType = SauceAnsiFile;
    // For character data these two fields are the columns and rows. A height of 0 leaves the
    // height to the art: 41 characters at width 40 give 2 rows.
    record.tinfo1 = static_cast<std::uint16_t>(width);
    record.tinfo2 = static_cast<std::uint16_t>(height);
    record.flags = flags;
    // The count must match the lines in the block, since a SAUCE reader uses it to find where the
    // comments start, counting back from the record.
    record.comments = static_cast<std::uint8_t>(comments.size());
    std::string block;
    if (!comments.empty()) {
        // The tag stands once before all the lines, and without comments it is left out too.
        block = "COMNT";
        for (const std::string& line : comments) block += line + std::string(64 - line.size(), ' ');
    }
    // The 1Ah ends the art, so the comments and the record are not drawn as glyphs.
    return art + "\x1A" + block + EncodeSauce(record);
}

// One input file with the size and the chosen cells it must give. Cells that matter to no case are
// left unlisted.
struct AnsCase {
    const char* what;
    std::string file;
    int width, height;
    // SGR numbers and attribute bits order the colours differently: SGR 31 is red, which is 4 in
    // the attribute, and bold adds 8, so ESC[1;31m gives 0x0C. SGR 44 is blue, background 1, and
    // blink adds 0x80, so ESC[5;44m gives 0x97.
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
    {"moves stop at the edges", "\x1b[10A\x1b[200CX\x1b[A\x1b[2B\x1b[300DY", 80, 3, {{0, 79, {'X', 0x07}}, {2, 0, {'Y', 0x07}}}},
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
    {"rows wrap at the SAUCE width", WithSauce(std::string(41, 'x'), 40, 0), 40, 2, {{1, 0, {'x', 0x07}}}},
    {"the SAUCE height is the least height", WithSauce("x", 80, 25), 80, 25, {{24, 79, {' ', 0x07}}}},
    {"1Ah ends the art", "ab\x1a\x1b[5qZZ", 80, 1, {{0, 1, {'b', 0x07}}, {0, 2, {' ', 0x07}}}},
    {"wrap and cursor modes change nothing", "\x1b[?7h\x1b[?25l\x1b[=7hX\x1b[?25h\x1b[?7;25l", 80, 1, {{0, 0, {'X', 0x07}}}},
    {"other control bytes are glyphs", "\x07\x08\x09\x01", 80, 1, {{0, 0, {0x07, 0x07}}, {0, 3, {0x01, 0x07}}}},
    {"a long number saturates", "\x1b[99999999999999999999B\x1b[1AX", 80, 20000, {{19999, 0, {'X', 0x07}}}},
};
// clang-format on

TEST(AnsReader, EachSnippetGivesItsCells) {
    for (const AnsCase& c : AnsCases) {
        // The try is inside the loop so that a file refused by mistake fails under its own name
        // and the later cases still run.
        try {
            const ImportedArt art = ImportAns(c.file, "snippet.ans");
            // The size is asserted before any cell is read, because At would otherwise be asked
            // for places outside a smaller grid. A failed assertion leaves the whole test, so
            // later cases are not run.
            ASSERT_EQ(art.cells.width, c.width) << c.what;
            ASSERT_EQ(art.cells.height, c.height) << c.what;
            for (const Expected& e : c.cells) {
                // Example: after ESC[1;33;45m the attribute is 0x5E. SGR 39 puts the foreground
                // back to 7 but keeps bold, giving 0x5F for A; SGR 49 clears the background,
                // giving 0x0F for B; a bare ESC[m resets everything to 0x07 for C.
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
    // The flag comes from the record's flags byte here, as the art has no sequence that switches
    // it.
    EXPECT_TRUE(art.iceColours);
    // The stored byte is the same as for blinking text: background 4 with bit 7 set is 0xC, over
    // foreground 7. The iCE flag changes what bit 7 means, not the cell.
    EXPECT_EQ(art.cells.At(0, 0), (Cell{'X', 0xC7}));
    EXPECT_EQ(art.info.title, "snippet");
    // The lines come back without the spaces that padded them to 64 bytes.
    EXPECT_EQ(art.comments, (std::vector<std::string>{"drawn at night", "for the strip"}));
    EXPECT_FALSE(ImportAns(WithSauce("X", 80, 1), "plain.ans").iceColours);
}

// Each message names the file, the zero-based offset of the ESC byte and the sequence with ESC
// spelled out, then the reason. In "ab" followed by ESC[12; the offset is therefore 2, where the
// sequence starts, and not the place where the file ends. The texts are compared as written here,
// so rewording a message in the reader means changing this table.
TEST(AnsReader, WhatACellCannotHoldIsRefusedWithItsOffsetAndSequence) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b[4mX", "bad.ans: byte 0: ESC[4m: SGR 4 has no text-mode colour or attribute"},
        {"x\x1b]0;title\x07", "bad.ans: byte 1: ESC]: only ESC [ sequences belong in art files"},
        {"\x1b[5n", "bad.ans: byte 0: ESC[5n: an unsupported sequence, which art cannot carry"},
        {"ab\x1b[0;0 DX", "bad.ans: byte 2: ESC[0;0 D: an unsupported sequence, which art cannot carry"},
        {"\x1b[>c", "bad.ans: byte 0: ESC[>c: an unsupported sequence, which art cannot carry"},
        {"\x1b[38:5:9m", "bad.ans: byte 0: ESC[38:5:9m: an unsupported sequence, which art cannot carry"},
        {"\x1b[2;1;2;3t", "bad.ans: byte 0: ESC[2;1;2;3t: an unsupported sequence, which art cannot carry"},
        {"\x1b[1;256;0;0t", "bad.ans: byte 0: ESC[1;256;0;0t: an unsupported sequence, which art cannot carry"},
        {"\x1b[2M", "bad.ans: byte 0: ESC[2M: an unsupported sequence, which art cannot carry"},
        {"\x1b[38;5;256m", "bad.ans: byte 0: ESC[38;5;256m: SGR 38;5 takes a colour from 0 to 255"},
        {"\x1b[48;2;0;0;300m", "bad.ans: byte 0: ESC[48;2;0;0;300m: SGR 48;2 takes levels from 0 to 255"},
        {"\x1b[0;48;2;1;2m", "bad.ans: byte 0: ESC[0;48;2;1;2m: SGR 48 takes 5;N or 2;R;G;B"},
        {"\x1b[38m", "bad.ans: byte 0: ESC[38m: SGR 38 takes 5;N or 2;R;G;B"},
        {"x\x1b[MT120CDE", "bad.ans: byte 1: ESC[MT120CDE: ANSI music with no end (no 0Eh follows it)"},
        {"ab\x1b[12;", "bad.ans: byte 2: ESC[12;: the file ends inside an escape sequence"},
        {"\x1b[1\x0d", "bad.ans: byte 0: ESC[1\x0d: not a complete escape sequence"},
        {"\x1b[3K", "bad.ans: byte 0: ESC[3K: no such erase"},
    };
    // clang-format on
    art_test::ExpectRefusals(cases, [](const std::string& file) { ImportAns(file, "bad.ans"); });
}

// DOS's console moves to the next row as soon as the last column is written
// (DOSBox's TYPE of each file, the screen read back): a line end or a move
// after a full row starts from the row below it.
TEST(AnsReader, AFullRowMovesTheCursorToTheNextRowAtOnceAsDosDoes) {
    // Without a SAUCE record a row is 80 columns, so these 80 characters leave the cursor at row
    // 1, column 0. CR LF then goes on to row 2, which is why B lands there with an empty row 1
    // between.
    const std::string full(80, 'A');
    // clang-format off
    const AnsCase cases[] = {
        {"a full row, CR LF: a blank row between", full + "\r\nB", 80, 3,
         {{0, 79, {'A', 0x07}}, {1, 0, {' ', 0x07}}, {1, 79, {' ', 0x07}}, {2, 0, {'B', 0x07}}}},
        {"a full row, LF alone", full + "\nB", 80, 3, {{1, 0, {' ', 0x07}}, {2, 0, {'B', 0x07}}}},
        {"a full row, CR alone: the row below's start", full + "\rB", 80, 2, {{0, 0, {'A', 0x07}}, {1, 0, {'B', 0x07}}}},
        {"a shape's last cell in column 80, then a move right", std::string(79, ' ') + "X\x1b[5CY", 80, 2,
         {{0, 79, {'X', 0x07}}, {1, 5, {'Y', 0x07}}, {1, 0, {' ', 0x07}}}},
        {"a full row, then a move up", full + "\x1b[AB", 80, 1, {{0, 0, {'B', 0x07}}, {0, 1, {'A', 0x07}}}},
        {"a full row, a colour change, CR LF", full + "\x1b[1;31m\r\nB", 80, 3,
         {{0, 79, {'A', 0x07}}, {1, 0, {' ', 0x07}}, {2, 0, {'B', 0x0C}}}},
        {"a full row, an erase to the end of the next", full + "\x1b[44m\x1b[K", 80, 2,
         {{0, 79, {'A', 0x07}}, {1, 0, {' ', 0x17}}, {1, 79, {' ', 0x17}}}},
        {"a full row, the cursor saved there", full + "\x1b[s\x1b[HB\x1b[uC", 80, 2,
         {{0, 0, {'B', 0x07}}, {1, 0, {'C', 0x07}}}},
        {"a full row at a SAUCE width of 132", WithSauce(std::string(132, 'A') + "\r\nB", 132, 0), 132, 3,
         {{0, 131, {'A', 0x07}}, {1, 0, {' ', 0x07}}, {2, 0, {'B', 0x07}}}},
        {"a full row at a SAUCE width of 160", WithSauce(std::string(160, 'A') + "\r\nB", 160, 0), 160, 3,
         {{0, 159, {'A', 0x07}}, {1, 0, {' ', 0x07}}, {2, 0, {'B', 0x07}}}},
        {"the last row of the file full", full + std::string(80, 'B'), 80, 2, {{1, 79, {'B', 0x07}}}},
        {"the last row full, then CR LF", full + "\r\n", 80, 1, {{0, 79, {'A', 0x07}}}},
        {"the last row full at the SAUCE height", WithSauce(full + full + "\r\n", 80, 2), 80, 2, {{1, 79, {'A', 0x07}}}},
    };
    // clang-format on
    for (const AnsCase& c : cases) {
        try {
            // The saved-cursor case shows the wrap is part of the position: saving after 80
            // characters stores row 1, column 0, and C is drawn there after the restore.
            const ImportedArt art = ImportAns(c.file, "dos.ans");
            ASSERT_EQ(art.cells.width, c.width) << c.what;
            // The height counts rows that were written or erased, not rows the cursor merely
            // reached. A full row and CR LF stay 1 row high, while an erase on the next row makes
            // it 2.
            ASSERT_EQ(art.cells.height, c.height) << c.what;
            for (const Expected& e : c.cells)
                EXPECT_EQ(art.cells.At(e.row, e.column), e.cell)
                    << c.what << ": row " << e.row << ", column " << e.column;
        } catch (const ArtError& error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}

// The sequences real files hold beyond DOS's: iCE colours switched, colours
// of the 256 and of 24 bits, ANSI music, terminal modes; the cells, the iCE
// flag and the one line a kind of loss each gives.
TEST(AnsReader, RealFilesSequencesAreTakenAsNearAsACellGoesAndTheirLossesSaid) {
    // Unlike AnsCase this leaves out the size and adds the iCE flag and the losses, since these
    // cases are about what a sequence turns into.
    struct Case {
        const char* what;
        std::string file;
        // Without iCE colours a background has eight choices, so 240,80,80 becomes brown and the
        // cell is 0x67. With them light red is available and the cell is 0xC7.
        std::vector<Cell> cells;  // row 0 from column 0
        bool ice;
        // One line for each kind of loss, with its count, in the order colours, music, modes. An
        // empty list means the art was carried over whole.
        std::vector<std::string> losses;
    };
    // This mode is acted on rather than skipped, so it adds no line about terminal modes.
    const std::string ice = "\x1b[?33h";
    // The singular form, for cases with exactly one such colour. The mixed case has two, palette
    // entry 208 and 1,1,1; its 0,170,0 and entry 16 are VGA colours and are not counted.
    const std::string colourLoss = "1 colour outside the VGA palette taken as the nearest VGA colour";
    // clang-format off
    const Case cases[] = {
        {"iCE colours on", ice + "\x1b[5;41mX", {{'X', 0xC7}}, true, {}},
        {"iCE colours off after the last character change nothing", ice + "X\x1b[?33l", {{'X', 0x07}}, true, {}},
        {"iCE colours off before it", ice + "X\x1b[?33lY", {{'X', 0x07}, {'Y', 0x07}}, false, {}},
        {"the SAUCE flag, turned off", WithSauce("\x1b[?33lX", 80, 1, SauceIceColours), {{'X', 0x07}}, false, {}},
        {"the 16 of the 256 are SGR 30-37, 90-97, 40-47 and 100-107",
         "\x1b[38;5;1mA\x1b[38;5;9mB\x1b[48;5;4mC\x1b[0;48;5;12mD",
         {{'A', 0x04}, {'B', 0x0C}, {'C', 0x1C}, {'D', 0x97}}, false, {}},
        {"a colour of the cube", "\x1b[38;5;196mX", {{'X', 0x04}}, false, {colourLoss}},
        {"a grey of the 256", "\x1b[48;5;244mX", {{'X', 0x77}}, false, {colourLoss}},
        {"24 bits that are a VGA colour", "\x1b[38;2;170;85;0mA\x1b[48;2;0;0;170mB", {{'A', 0x06}, {'B', 0x16}}, false, {}},
        {"24 bits near white, bold off", "\x1b[1;38;2;250;250;250mA\x1b[38;2;170;0;0mB", {{'A', 0x0F}, {'B', 0x04}}, false, {colourLoss}},
        {"a bright background needs iCE colours", "\x1b[48;2;240;80;80mA", {{'A', 0x67}}, false, {colourLoss}},
        {"with iCE colours it is bit 7", ice + "\x1b[48;2;240;80;80mA\x1b[48;2;170;0;0mB", {{'A', 0xC7}, {'B', 0x47}}, true, {colourLoss}},
        {"without, the blink stays", "\x1b[5m\x1b[48;2;0;0;170mA", {{'A', 0x97}}, false, {}},
        {"24-bit colour as some editors write it", "\x1b[1;170;0;0t\x1b[0;0;170;0tA\x1b[1;255;255;254tB",
         {{'A', 0x24}, {'B', 0x2F}}, false, {colourLoss}},
        {"ANSI music skipped to 0Eh", "a\x1b[MFT120L8O3CDE\x0e" "b\x1b[NCDE\x0e" "c", {{'a', 0x07}, {'b', 0x07}, {'c', 0x07}}, false,
         {"2 pieces of ANSI music skipped"}},
        {"other terminal modes skipped", "\x1b[?1049h\x1b[=19h\x1b[?7;1000lX", {{'X', 0x07}}, false, {"3 terminal mode settings skipped"}},
        {"all of them, mixed", ice + "\x1b[38;5;208;48;2;1;1;1mA\x1b[MCDE\x0e\x1b[?1h\x1b[38;2;0;170;0;48;5;16mB",
         {{'A', 0x06}, {'B', 0x02}}, true,
         {"2 colours outside the VGA palette taken as the nearest VGA colour", "1 piece of ANSI music skipped",
          "1 terminal mode setting skipped"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        try {
            // Modes ?7 and ?25 are ignored without a loss. In the case that sets ?1049 and =19 and
            // resets ?7 and ?1000, the count is therefore 3 and not 4.
            const ImportedArt art = ImportAns(c.file, "real.ans");
            // A colour given by 24 bits brings its own brightness: after bold and near white,
            // 170,0,0 gives 0x04 and not 0x0C. Blink is kept, so SGR 5 with a blue background
            // gives 0x97.
            for (std::size_t column = 0; column < c.cells.size(); ++column)
                EXPECT_EQ(art.cells.At(0, static_cast<int>(column)), c.cells[column])
                    << c.what << ": column " << column;
            // The flag is the state in force at the last character. Switching it off after X
            // leaves it true, but switching it off and then drawing Y makes it false.
            EXPECT_EQ(art.iceColours, c.ice) << c.what;
            EXPECT_EQ(art.losses, c.losses) << c.what;
            // --strict takes what loses nothing and refuses the rest.
            if (c.losses.empty()) {
                // Strict reading must change nothing about a file that loses nothing, so its grid
                // is compared with the one from the ordinary reading.
                EXPECT_EQ(ImportAns(c.file, "real.ans", {.strict = true}).cells, art.cells) << c.what;
            } else {
                // The expected exception is caught by this macro, so the handler below sees only
                // errors from the ordinary reading or the strict reading of a lossless file.
                EXPECT_THROW(ImportAns(c.file, "real.ans", {.strict = true}), ArtError) << c.what;
            }
        } catch (const ArtError& error) {
            ADD_FAILURE() << c.what << ": " << error.what();
        }
    }
}

// The first case puts a harmless sequence before the loss: "ab" is 2 bytes and ESC[38;5;9m is 9
// more, which gives offset 11. Entry 9 is a VGA colour and passes, and the terminal mode after the
// refused colour is not reported because reading has already stopped.
TEST(AnsReader, StrictRefusesTheFirstLossByItsByteOffset) {
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {"ab\x1b[38;5;9m\x1b[38;5;196mX\x1b[?1049h",
         "s.ans: byte 11: ESC[38;5;196m: a colour outside the VGA palette; without --strict it is taken as the nearest VGA colour"},
        {"\x1b[0;1;2;3tX", "s.ans: byte 0: ESC[0;1;2;3t: a colour outside the VGA palette; without --strict it is taken as the nearest VGA colour"},
        {"x\x1b[MT120CDE\x0e\x1b[38;5;196m",
         "s.ans: byte 1: ESC[MT120CDE\x0e: ANSI music, which a cell cannot hold; without --strict it is skipped"},
        {"\x1b[?7h\x1b[?1049h", "s.ans: byte 5: ESC[?1049h: a terminal mode that art cannot carry; without --strict it is skipped"},
    };
    // clang-format on
    art_test::ExpectRefusals(cases, [](const std::string& file) { ImportAns(file, "s.ans", {.strict = true}); });
}

// Builds the 11-byte XBin header and puts the body after it as given. A caller that sets the
// palette, font or compression flag must supply a body to match, in the order palette, font,
// cells.
std::string XBin(int width, int height, std::uint8_t flags, const std::string& body) {
    std::string file = "XBIN\x1A";
    // Both sizes are 16-bit words with the low byte first, so they must lie within 0 to 65,535.
    for (int word : {width, height}) {
        file.push_back(static_cast<char>(word & 0xFF));
        file.push_back(static_cast<char>(word >> 8));
    }
    // The font height in pixel rows. It is why a font in the body takes 256 x 16 = 4,096 bytes.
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
    // Gives 48 bytes, three for each colour in attribute order. Levels run from 0 to 63, so 42
    // stands for 170 of 255 and 21 for 85. Entry 6 has half the green of a plain dark yellow,
    // which makes it VGA's brown.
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
        // The row must exist before the write, as Index only computes a position and checks
        // nothing.
        Reach();
        cells_[Index(column_)] = Cell{static_cast<std::uint8_t>(character), attribute_};
        // The wrap happens at once, so between calls column_ is always below the width and no
        // pending wrap needs to be kept.
        if (++column_ == width_) LineEnd(true);
    }
    // With feed false this is CR alone. The new row is not created here: it counts towards the
    // height once something is put or erased on it.
    void LineEnd(bool feed) {
        column_ = 0;
        row_ += feed ? 1 : 0;
    }
    void MoveTo(int row, int column) {
        row_ = row;
        // A column past the right edge stops at the last one. The row has no limit, because the
        // art grows downwards.
        column_ = std::min(column, width_ - 1);
    }
    void Colour(std::uint8_t attribute) { attribute_ = attribute; }
    void EraseDisplay() {
        // The blank is kept as well as drawn: rows that come into being later must show the colour
        // of the latest display erase, not the colour current when they are first reached.
        fill_ = Cell{' ', attribute_};
        // The rows already there are blanked but not removed, so the height does not shrink.
        std::fill(cells_.begin(), cells_.end(), fill_);
        row_ = column_ = 0;
    }
    void EraseLine(int mode) {
        // Erasing a line counts as drawing on it, so it can add rows even where no character is
        // put.
        Reach();
        const int column = column_;
        // Mode 0 clears from the cursor to the end, mode 1 from the start up to and including the
        // cursor, and mode 2 the whole row. With the cursor on column 2 of "abcd", mode 1 leaves
        // just the d. The cursor stays where it was.
        for (int c = mode == 0 ? column : 0; c < (mode == 1 ? column + 1 : width_); ++c)
            cells_[Index(c)] = {' ', attribute_};
    }
    CellGrid Cells() const {
        CellGrid grid(width_, rows_);
        // The sizes agree because Reach keeps cells_ at rows_ times width_. If nothing was drawn,
        // the grid has no rows.
        grid.cells = cells_;
        return grid;
    }

private:
    void Reach() {
        rows_ = std::max(rows_, row_ + 1);
        // The width is fixed and the cells are stored row by row, so growing the vector leaves the
        // earlier cells in place. Skipped rows are filled too.
        cells_.resize(static_cast<std::size_t>(rows_) * width_, fill_);
    }
    std::size_t Index(int column) const { return static_cast<std::size_t>(row_) * width_ + column; }
    int width_, rows_ = 0, row_ = 0, column_ = 0;
    std::uint8_t attribute_ = 0x07;
    // Until the first display erase this is a default Cell, so that default must be the blank the
    // reader uses.
    Cell fill_;
    std::vector<Cell> cells_;
};

TEST(AnsReader, ErasesGiveTheCellsOfThePlainScreen) {
    // Every sequence begins with SGR 0, so no bold or background is left over from the one before.
    // This lets the model hold a single attribute byte instead of tracking SGR state.
    const std::pair<const char*, std::uint8_t> colours[] = {
        {"\x1b[0m", 0x07}, {"\x1b[0;44m", 0x17}, {"\x1b[0;41m", 0x47}, {"\x1b[0;1;33m", 0x0E}};
    // The fixed seed gives the same files on each run, so a failing round can be repeated.
    std::mt19937 random(14);
    for (int round = 0; round < 2000; ++round) {
        // The narrow widths make rows wrap within a few characters, where erases and line ends
        // meet full rows most often.
        const int width = std::array{5, 13, 80}[random() % 3];
        PlainScreen plain(width);
        std::string file;
        for (int piece = static_cast<int>(random() % 60); piece > 0; --piece) {
            const unsigned kind = random() % 8, number = random() % 100;
            // Each step adds bytes to the file and makes the matching call on the model; the two
            // must stay in step. Text and line erases take two of the eight kinds each, the others
            // one.
            if (kind <= 1) {
                // Between 1 and 20 letters, so at width 5 one piece can fill four rows.
                for (unsigned n = 0; n <= number % 20; ++n) {
                    file += static_cast<char>('a' + n);
                    plain.Put(static_cast<char>('a' + n));
                }
            } else if (kind == 2) {
                file += colours[number % 4].first;
                plain.Colour(colours[number % 4].second);
            } else if (kind == 3) {
                // The column can be up to two past the last one, which exercises the stop at the
                // right edge. The file holds positions from one, the model from zero.
                const int row = static_cast<int>(number % 6), column = static_cast<int>(random() % (width + 3));
                file += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
                plain.MoveTo(row, column);
            } else if (kind <= 5) {
                file += "\x1b[" + std::to_string(number % 3) + "K";
                plain.EraseLine(static_cast<int>(number % 3));
            } else if (kind == 6) {
                // Both spellings clear the whole screen and home the cursor, so the model has one
                // call for them.
                file += number % 2 ? "\x1b[J" : "\x1b[2J";
                plain.EraseDisplay();
            } else {
                file += number % 2 ? "\r\n" : "\r";
                plain.LineEnd(number % 2 == 1);
            }
        }
        // The width reaches the reader through the SAUCE record, and a height of 0 lets the drawn
        // rows decide the height, as in the model.
        const ImportedArt art = ImportAns(WithSauce(file, width, 0), "mix.ans");
        // Stops at the first round that differs and prints its file.
        ASSERT_EQ(art.cells, plain.Cells()) << "round " << round << ": " << file;
    }
}

// Cells numbered in file order, as a .BIN file holds them.
std::string BinCells(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // The letter and the attribute together number the cell: cell 80 is 'C' with attribute 3,
        // as 80 = 3 x 26 + 2. The pairs repeat after 26 x 128 = 3,328 cells.
        bytes.push_back(static_cast<char>('A' + i % 26));
        bytes.push_back(static_cast<char>(i / 26 % 128));
    }
    return bytes;
}

// A width in the SAUCE record comes first, then the width asked for, then 160. A note is given
// when the width is assumed or when the one asked for is set aside.
TEST(BinReader, WithoutSauceTheWidthIs160OrTheOneAskedForAndWithSauceItsOwn) {
    struct Case {
        const char* what;
        std::string file;
        int width;  // asked for; 0: none
        int columns, rows;
        std::vector<std::string> notes;
    };
    std::string withSauce = BinCells(80 * 2);
    SauceRecord sauce;
    sauce.dataType = SauceBinaryText;
    // For binary text this field holds half the width, so 40 means 80 columns.
    sauce.fileType = 40;
    AppendSauce(withSauce, sauce);
    const std::string taken = "no SAUCE record gives the width; taken as 160 columns wide (--width chooses another)";
    // clang-format off
    const Case cases[] = {
        {"no SAUCE: 160 columns", BinCells(160 * 25), 0, 160, 25, {taken}},
        {"no SAUCE, 80 asked for", BinCells(160 * 25), 80, 80, 50, {}},
        {"the SAUCE width holds", withSauce, 0, 80, 2, {}},
        {"the SAUCE width holds over the one asked for", withSauce, 160, 80, 2,
         {"the SAUCE record gives the width, 80 columns; --width 160 is not taken"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const ImportedArt art = ImportArtFile(c.file, "b.bin", {.width = c.width});
        EXPECT_EQ(art.cells.width, c.columns) << c.what;
        EXPECT_EQ(art.cells.height, c.rows) << c.what;
        EXPECT_EQ(art.notes, c.notes) << c.what;
        // Rows follow each other in the file, none interleaved.
        EXPECT_EQ(art.cells.At(1, 0).character, 'A' + c.columns % 26) << c.what;
        // The first cell of row 1 must be cell number c.columns, which proves both the width and
        // the row order. For 160 columns it is 'E' with attribute 6.
        EXPECT_EQ(art.cells.At(1, 0).attribute, c.columns / 26 % 128) << c.what;
    }
    // A width given for another format is noted and does not stop the import. The refusals below
    // it each hold 12 and a half rows: 4,000 bytes at 320 a row and 8,000 bytes at 640.
    EXPECT_EQ(
        ImportArtFile("x", "a.ans", {.width = 80}).notes,
        std::vector<std::string>{"--width 80 is not taken: it is the width of a .BIN file without a SAUCE record"});
    // clang-format off
    const std::pair<int, std::string> refusals[] = {
        {0, "b.bin: 4,000 bytes of cells are no whole number of rows of 160 cells (no SAUCE record gives the width; "
            "--width chooses it)"},
        {320, "b.bin: 8,000 bytes of cells are no whole number of rows of 320 cells (no SAUCE record gives the width; "
              "--width chooses it)"},
    };
    // clang-format on
    art_test::ExpectRefusals(refusals,
                             [](int width) { ImportBin(BinCells(width ? 4000 : 2000), "b.bin", {.width = width}); });
}

TEST(XBinReader, RawAndCompressedCellsAndThePaletteFlag) {
    struct Case {
        const char* what;
        // Literals are split after a hex escape where a letter such as b follows, since the
        // compiler would otherwise read that letter as another hex digit.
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
        // In compressed data the top two bits of a run's first byte give its kind and the low six
        // its length less one. 01h is 2 plain cells, 42h is 3 cells sharing a character, 81h is 2
        // cells sharing an attribute, and C0h is 1 cell given whole. That makes 8 cells for a 4 x
        // 2 image, with the second run crossing from row 0 into row 1.
        EXPECT_EQ(art.cells.cells, c.cells) << c.what;
        EXPECT_EQ(art.iceColours, c.ice) << c.what;
    }
}

// The oversized header has no body, so it must be refused from its sizes alone. C7h asks for 8
// cells in an image of 4. In the short file C3h fills the first of two rows and 01h promises two
// more cells, but the data stops after 11 header bytes and 4 body bytes, hence byte 15.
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
