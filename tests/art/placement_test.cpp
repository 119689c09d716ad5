// The compiled page records of both programs hold what each page must:
// header words, no blink, the usage hint, the frame, the blank and the
// non-blank columns.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "programs/strip240/page_records.h"
#include "programs/strip280/page_records.h"

namespace {

using namespace viewer;

// One program's pages: pageCount records of PageRecordBytes each, one after the other from
// `records`. Pages, rows and columns count from 0 in the code, while the messages add 1 to the
// page.
struct ProgramArt {
    const char* name;
    const std::uint8_t* records;
    int pageCount;
    int hintRow;  // the first hint line; the second is on the next row
};

// The second hint line must still be on the page: row 23 for strip280, and row 24, the last one,
// for strip240.
const ProgramArt Programs[] = {
    {"strip280", Strip280PageRecords, Strip280PageCount, 22},
    {"strip240", Strip240PageRecords, Strip240PageCount, 23},
};

constexpr std::uint8_t Space = 0x20;
constexpr std::uint8_t BlankAttribute = 0x07;  // what the art leaves blank: space, light grey on black
constexpr std::uint8_t DarkGreyOnBlack = 0x08;

// Skips the earlier pages, this page's header and the rows above, then two bytes for each column.
// Nothing is checked against the bounds, so page, row and column must be inside the record.
std::uint8_t CharacterAt(const std::uint8_t* records, int page, int row, int column) {
    return records[page * PageRecordBytes + PageHeaderBytes + row * PageRowBytes + column * 2];
}
// The attribute is the second byte of the cell's pair, just after the character.
std::uint8_t AttributeAt(const std::uint8_t* records, int page, int row, int column) {
    return records[page * PageRecordBytes + PageHeaderBytes + row * PageRowBytes + column * 2 + 1];
}
// Both bytes must match. A space in another attribute, such as black on black, counts as drawn
// even though it may look the same on the screen.
bool IsBlank(const std::uint8_t* records, int page, int row, int column) {
    return CharacterAt(records, page, row, column) == Space &&
           AttributeAt(records, page, row, column) == BlankAttribute;
}
// Tells whether a cell has anything other than black in it. A space on blue (0x10) does, and so
// does a full block in dark grey (0x08); a full block with attribute 0x70 does not, as its
// foreground is 0.
bool ShowsSomething(const std::uint8_t* records, int page, int row, int column) {
    const std::uint8_t character = CharacterAt(records, page, row, column);
    const bool emptyGlyph = character == 0x00 || character == Space || character == 0xFF || character == 0xDB;
    // An empty glyph shows its background, a full block its foreground.
    const std::uint8_t attribute = AttributeAt(records, page, row, column);
    // Any other character gives -1 and so always counts as showing something, whatever its colours
    // are.
    const int shown = character == 0xDB ? (attribute & 15) : emptyGlyph ? ((attribute >> 4) & 7) : -1;
    return shown != 0;
}

TEST(PagePlacement, EveryRecordHasTheHeaderWords80_25_4000) {
    for (const ProgramArt& program : Programs) {
        for (int page = 0; page < program.pageCount; ++page) {
            const std::uint8_t* header = program.records + page * PageRecordBytes;
            // The words are stored low byte first: 80 is 50 00 and 4000 is A0 0F. 4000 is the size
            // of the cells in bytes, 80 * 25 * 2.
            EXPECT_EQ(header[0] | header[1] << 8, 80) << program.name << " page " << page + 1;
            EXPECT_EQ(header[2] | header[3] << 8, 25) << program.name << " page " << page + 1;
            EXPECT_EQ(header[4] | header[5] << 8, 4000) << program.name << " page " << page + 1;
        }
    }
}

TEST(PagePlacement, NoCellHasTheBlinkBit) {
    for (const ProgramArt& program : Programs) {
        for (int page = 0; page < program.pageCount; ++page) {
            for (int row = 0; row < PageDepth; ++row) {
                for (int column = 0; column < PageWidth; ++column) {
                    // ASSERT stops at the first such cell; a page with blinking areas would
                    // otherwise report up to 2,000 of them.
                    ASSERT_EQ(AttributeAt(program.records, page, row, column) & 0x80, 0)
                        << program.name << " page " << page + 1 << " row " << row << " column " << column;
                }
            }
        }
    }
}

TEST(PagePlacement, TitlePagesCarryTheUsageHintInDarkGreyWithCharacter255Gaps) {
    struct HintLine {
        int rowOffset;
        int firstColumn;
        std::string text;
    };
    // The 27 characters of the first line take columns 45 to 71 and the 16 of the second take 51
    // to 66, inside the panel's frame at 39 and 78. The mixed case is part of the text and is
    // compared exactly.
    const HintLine lines[] = {{0, 45, "LEFT & RIGHT ARRoWS TO MoVE"}, {1, 51, "[ESC] To WAKE UP"}};
    for (const ProgramArt& program : Programs) {
        for (const HintLine& line : lines) {
            const int row = program.hintRow + line.rowOffset;
            std::string read;
            int gapsAs255 = 0;
            for (std::size_t i = 0; i < line.text.size(); ++i) {
                const int column = line.firstColumn + static_cast<int>(i);
                const std::uint8_t character = CharacterAt(program.records, 0, row, column);
                gapsAs255 += character == 0xFF;
                // Character 255 looks like a space, so it is read as one for the comparison; the
                // count above keeps track of how many there were.
                read.push_back(character == 0xFF ? ' ' : static_cast<char>(character));
                EXPECT_EQ(AttributeAt(program.records, 0, row, column), DarkGreyOnBlack)
                    << program.name << " row " << row << " column " << column;
            }
            EXPECT_EQ(read, line.text) << program.name << " row " << row;
            // One such gap on the line is enough, and the others may be ordinary spaces.
            EXPECT_GT(gapsAs255, 0) << program.name << " row " << row;
            // The hint stands alone on its row of the panel.
            EXPECT_EQ(CharacterAt(program.records, 0, row, line.firstColumn - 1), Space);
            // The column just past the text. Here and before the text a real space is needed, so
            // character 255 would fail.
            EXPECT_EQ(CharacterAt(program.records, 0, row, line.firstColumn + static_cast<int>(line.text.size())),
                      Space);
        }
    }
}

TEST(PagePlacement, Strip280TitlePanelIsFramedInColumns39And78) {
    // The frame's side may be a plain line or a line with a branch to either side, where a rule
    // inside the panel meets it.
    const std::string vertical = "\xBA\xC7\xB6";  // ║ ╟ ╢
    for (int column : {39, 78}) {
        EXPECT_EQ(CharacterAt(Strip280PageRecords, 0, 0, column), column == 39 ? 0xC9 : 0xBB);   // ╔ ╗
        EXPECT_EQ(CharacterAt(Strip280PageRecords, 0, 24, column), column == 39 ? 0xC8 : 0xBC);  // ╚ ╝
        // Leaves out rows 0 and 24, which hold the corners checked above.
        for (int row = 1; row < 24; ++row) {
            EXPECT_NE(vertical.find(static_cast<char>(CharacterAt(Strip280PageRecords, 0, row, column))),
                      std::string::npos)
                << "row " << row << " column " << column;
        }
    }
}

TEST(PagePlacement, Strip280ClosingPictureKeepsToColumns1To32Rows1To22) {
    // Counted from 0, so this is the fourth page.
    const int page = 3;
    // Staying inside the box is not enough, as a smaller or shifted drawing would do that too.
    // Each flag records that some cell on that edge is not blank.
    bool touchesLeft = false, touchesRight = false, touchesTop = false, touchesBottom = false;
    for (int row = 0; row < PageDepth; ++row) {
        for (int column = 0; column < PageWidth; ++column) {
            const bool inside = row >= 1 && row <= 22 && column >= 1 && column <= 32;
            if (!inside) {
                EXPECT_TRUE(IsBlank(Strip280PageRecords, page, row, column)) << "row " << row << " column " << column;
                continue;
            }
            const bool shown = !IsBlank(Strip280PageRecords, page, row, column);
            touchesLeft |= shown && column == 1;
            touchesRight |= shown && column == 32;
            touchesTop |= shown && row == 1;
            touchesBottom |= shown && row == 22;
        }
    }
    EXPECT_TRUE(touchesLeft && touchesRight && touchesTop && touchesBottom) << "the drawing fills its box";
}

TEST(PagePlacement, Strip240DrawingRunsAcrossPages2And3InRows0To23) {
    // The drawing covers every cell of its rows (its black is drawn as black
    // on black, not left blank); page 3 gives rows 19-23 to the footer.
    for (int page : {1, 2}) {
        // Page index 1 is drawn down to row 23, index 2 only down to row 18.
        const int drawnRows = page == 1 ? 24 : 19;
        for (int row = 0; row < drawnRows; ++row) {
            for (int column = 0; column < PageWidth; ++column) {
                EXPECT_FALSE(IsBlank(Strip240PageRecords, page, row, column))
                    << "page " << page + 1 << " row " << row << " column " << column;
            }
        }
        // The last row is left blank on both pages, below the footer as well.
        for (int column = 0; column < PageWidth; ++column) {
            EXPECT_TRUE(IsBlank(Strip240PageRecords, page, 24, column)) << "page " << page + 1 << " column " << column;
        }
    }
}

TEST(PagePlacement, Strip240HiddenColumn79OfPage3HoldsDrawingInRows0To8) {
    for (int row = 0; row <= 8; ++row) {
        // Being other than blank would not be enough here, since the drawing's black cells are
        // that too; some colour or glyph has to be visible.
        EXPECT_TRUE(ShowsSomething(Strip240PageRecords, 2, row, 79)) << "row " << row;
    }
}

TEST(PagePlacement, Strip240Page3HasAFooterOfTextLinesInRows19To23) {
    for (int row = 19; row <= 23; ++row) {
        int letters = 0;
        // Stops before column 79, the hidden one, so its contents cannot count towards the text.
        for (int column = 0; column < 79; ++column) {
            const std::uint8_t character = CharacterAt(Strip240PageRecords, 2, row, column);
            letters += (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
        }
        // Digits, punctuation and line-drawing characters are not counted, so a row of ornament
        // alone does not pass as text.
        EXPECT_GE(letters, 10) << "row " << row;
    }
}

}  // namespace
