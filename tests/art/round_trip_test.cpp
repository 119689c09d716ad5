// Sources go out as .BIN, .ANS and .XB and come back unchanged, pages and whole strips.
#include <gtest/gtest.h>

#include <string>

#include "art_fixture.h"
#include "tool_run.h"
#include "tools/common/art_error.h"
#include "tools/common/file_io.h"
#include "tools/formats/ans_reader.h"
#include "tools/formats/ans_writer.h"
#include "tools/formats/bin_reader.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"
#include "tools/formats/xbin_writer.h"
#include "tools/pages/page_import.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/page_writer.h"
#include "tools/pages/strip_compose.h"

namespace {

using namespace art;

// Sends art out through an exporter, reads the bytes back through the matching importer and
// demands that the cells, and in some tests the credit fields or the source text, are the ones
// that went in. Export and Import pick the codec for a page; PageFromImport then turns imported
// art back into a page source, and WritePageSource gives the text to compare. The StripRoundTrip
// tests take the same path through the command-line tool, working on a scratch copy of a strip's
// folder. Other tests check what is refused, mostly by the full error message, so rewording a
// message in the tools breaks them.
const std::string ProgramsDir = ART_PROGRAMS_DIR;
// Paths relative to ProgramsDir. The list is written out by hand: a page added to a strip on disk
// is tested here only once it is named.
const char* const PageFiles[] = {
    "strip280/art/page1.txt", "strip280/art/page2.txt", "strip280/art/page3.txt", "strip280/art/page4.txt",
    "strip240/art/page1.txt", "strip240/art/page2.txt", "strip240/art/page3.txt",
};

enum class Format { Bin, Ans, XBin };
// Indexed by the value of a Format, so the order must follow the enumerators: Format::Ans is 1 and
// gives ".ANS". The names also serve as file endings in the strip edit test.
const char* const FormatNames[] = {".BIN", ".ANS", ".XB"};

// Ans leaves the switch and is served by the return below it, so each path returns a value. With
// no default label, a compiler can still warn about an enumerator that has no case.
std::string Export(Format format, const PageSource& page) {
    switch (format) {
        case Format::Bin: return ExportBin(page.cells, page.info);
        case Format::XBin: return ExportXBin(page.cells, page.info);
        case Format::Ans: break;
    }
    return ExportAns(page.cells, page.info);
}

// Must be given the Format that Export used: the bytes go straight to that importer, and nothing
// here detects the format from them.
ImportedArt Import(Format format, const std::string& bytes) {
    switch (format) {
        case Format::Bin: return ImportBin(bytes, "page");
        case Format::XBin: return ImportXBin(bytes, "page");
        case Format::Ans: break;
    }
    return ImportAns(bytes, "page");
}

TEST(RoundTrip, EveryPageSourceComesBackTextForTextThroughEachFormat) {
    for (const char* name : PageFiles) {
        const std::string path = ProgramsDir + "/" + name;
        const std::string text = ReadInput(path, MaxSourceBytes);
        const PageSource page = ParsePageSource(text, path);
        for (Format format : {Format::Bin, Format::Ans, Format::XBin}) {
            // The page itself goes in as the guide. Colour letters belong to the text source and
            // not to the exported cells, so only a guide lets the result use the same letters and
            // match the text.
            const PageSource back = PageFromImport(Import(format, Export(format, page)), "page", true, page);
            EXPECT_EQ(WritePageSource(back), text) << name << " via " << FormatNames[static_cast<int>(format)];
        }
    }
}

TEST(RoundTrip, EveryCharacterAndAttributeComesBackWithoutAGuide) {
    struct Case {
        Format format;
        std::string skipped;
    };
    // .ANS cannot hold line ends, end-of-file or escape as characters.
    const Case cases[] = {{Format::Bin, ""}, {Format::Ans, "\x0A\x0D\x1A\x1B"}, {Format::XBin, ""}};
    for (const Case& c : cases) {
        const PageSource page = art_test::EveryCellPage(c.skipped);
        const std::string bytes = Export(c.format, page);
        const PageSource back = PageFromImport(Import(c.format, bytes), "page", true, std::nullopt);
        EXPECT_EQ(back.cells, page.cells) << FormatNames[static_cast<int>(c.format)];
        // The credits travel in the SAUCE record behind the art, so this fails if a record is lost
        // even when the cells are right.
        EXPECT_EQ(back.info, page.info);
        // With no guide the importer picks its own letters; that source is
        // then a fixed point.
        const PageSource again = PageFromImport(Import(c.format, Export(c.format, back)), "page", true, back);
        EXPECT_EQ(WritePageSource(again), WritePageSource(back));
        // The letters the importer picked must also form a legend that the parser accepts, not
        // merely text that repeats itself.
        EXPECT_EQ(ParsePageSource(WritePageSource(back), "back.txt").cells, page.cells);
    }
}

TEST(RoundTrip, CharacterNullAnd255CellsSurviveAns) {
    PageSource page;
    page.info = {"nulls", "QuiNDAX", "VaNTiLORE", "20261218"};
    for (int column = 0; column < PageWidth; ++column) {
        // Even columns hold 0xFF and odd ones 0x00, and the attributes run from 0x10 to 0x16 and
        // start over. Column 8, for example, is 0xFF with 0x11, since 8 % 7 is 1.
        page.cells.At(0, column) =
            Cell{static_cast<std::uint8_t>(column % 2 ? 0x00 : 0xFF), static_cast<std::uint8_t>(0x10 + column % 7)};
        // The art ends in a full row of nulls in the plain 0x07 attribute. A writer that dropped
        // them as empty, or a reader that gave blanks for them, would fail the comparison.
        page.cells.At(24, column) = Cell{0x00, 0x07};
    }
    const auto back = ImportAns(ExportAns(page.cells, page.info), "page");
    EXPECT_EQ(back.cells, page.cells);
}

TEST(RoundTrip, AnsRefusesACharacterItCannotCarry) {
    PageSource page;
    // 0x1B is the 27 of the message. Rows and columns in these messages count from 0, as At does.
    page.cells.At(3, 9).character = 0x1B;
    try {
        ExportAns(page.cells, page.info);
        // Reached only when nothing was thrown. An exception of another type passes the catch
        // below and fails the test through the framework.
        ADD_FAILURE() << "exported";
    } catch (const ArtError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "row 3, column 9: character 27 is a control code in .ANS files and cannot be carried there; export "
                  "as .BIN");
    }
}

TEST(RoundTrip, BinRefusesWidthsItsSauceRecordCannotHold) {
    // One width for each half of the rule. 279 is odd, and its half, 139, would stand for 278
    // columns; 512 is even, but its half, 256, does not fit in the one byte that holds it.
    for (const int width : {279, 512}) {
        try {
            ExportBin(CellGrid(width, 25), ArtInfo{});
            ADD_FAILURE() << width << " columns exported";
        } catch (const ArtError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "the art is " + std::to_string(width) +
                          " columns wide: a .BIN file's width is even and at most 510 (its SAUCE record "
                          "holds half of it); export as .ANS or .XB");
        }
    }
    // The widest that fits: half of 510 is 255, the largest value of a byte. The importer has to
    // get 510 back from the record, as no width is passed to it.
    EXPECT_EQ(ImportBin(ExportBin(CellGrid(510, 2), ArtInfo{}), "wide.bin").cells.width, 510);
}

TEST(RoundTrip, ImportRefusesWhatAPageCannotHold) {
    PageSource page;
    // 0x9F has the top bit set, over background 1 and foreground 15. ExportBin takes it; the
    // refusal comes later, when the art is to become a page.
    page.cells.At(2, 5).attribute = 0x9F;
    ImportedArt art = ImportBin(ExportBin(page.cells, page.info), "b");
    const std::pair<bool, std::string> cases[] = {
        {false, "b: the cell in row 2, column 5 blinks; no cell of a page may have the blink bit"},
        {true,
         "b: the cell in row 2, column 5 has a bright background (iCE colours); a page's backgrounds are the first "
         "eight colours"},
    };
    art_test::ExpectRefusals(cases, [&](bool ice) {
        // The cells stay the same between the two cases and only the flag changes. It decides
        // whether the top bit of 0x9F means blinking or background 9 instead of 1, and so which
        // message is due.
        art.iceColours = ice;
        PageFromImport(art, "b", true, std::nullopt);
    });
    // The width must be one that .BIN can hold, since EXPECT_THROW covers the export as well. With
    // 81 columns ExportBin itself would throw and PageFromImport would never be reached.
    const CellGrid wide(82, 25);
    EXPECT_THROW(PageFromImport(ImportBin(ExportBin(wide, page.info), "w"), "w", true, std::nullopt), ArtError);
}

TEST(RoundTrip, ABinWithoutSauceComesInAsAPageSourceThatReadsBack) {
    PageSource page = art_test::EveryCellPage();
    std::string bytes = ExportBin(page.cells, page.info);
    // 80 columns by 25 rows at two bytes a cell make 4000, so the cut takes off the 1Ah byte and
    // the record behind it.
    bytes.resize(4000);  // the cells alone, as many tools write them
    // Without a record nothing in the bytes tells the width: 2000 cells could as well be 40 x 50.
    // The caller therefore gives it.
    const PageSource back =
        PageFromImport(ImportBin(bytes, "bare.bin", {.width = 80}), "bare.bin", false, std::nullopt);
    const PageSource reread = ParsePageSource(WritePageSource(back), "bare.txt");
    EXPECT_EQ(reread.cells, page.cells);
    // With no record there is no date to take over. Eight zeros keep the field in the eight-digit
    // form that ParsePageSource demands.
    EXPECT_EQ(reread.info.date, "00000000");
}

TEST(RoundTrip, AWholeStripExportsAsOneWidePicture) {
    // The 4 makes LoadStrip refuse a list that names fewer pages, which pages[3] below relies on.
    const Strip strip = LoadStrip(ProgramsDir + "/strip280/art/strip.txt", 4);
    const CellGrid cells = ComposeStrip(strip);
    ASSERT_EQ(cells.width, 280);
    EXPECT_EQ(ImportBin(ExportBin(cells, strip.list.info), "strip").cells, cells);
    EXPECT_EQ(ImportAns(ExportAns(cells, strip.list.info), "strip").cells, cells);
    EXPECT_EQ(ImportXBin(ExportXBin(cells, strip.list.info), "strip").cells, cells);
    // Three pages of 80 columns come first, so the fourth starts at column 240 and strip column
    // 279 is its column 39, the last one the strip shows.
    EXPECT_EQ(cells.At(7, 279), strip.pages[3].cells.At(7, 39));
}

// Art of every shape out through each format that holds it and back, cell
// for cell. The .ANS form writes no line ends: each row's last cell moves
// the cursor to the next row, as DOS's console does, and the last row full
// adds no row.
TEST(RoundTrip, ArtOfEveryShapeComesBackThroughEachFormat) {
    // The widths lie on both sides of 80, where a DOS screen wraps, and of 510, the limit of .BIN;
    // the heights lie on both sides of 25 rows.
    for (const int width : {1, 2, 40, 79, 80, 81, 132, 160, 280, 510, 511, 1000}) {
        for (const int height : {1, 2, 24, 25, 26, 60}) {
            CellGrid cells(width, height);
            // Characters stay within 0x20 to 0xFF, clear of the control codes .ANS refuses: row 1,
            // column 224 gives 0x20 + 231 % 224, or 0x27. Attributes wrap at 256 and may have the
            // blink bit, as at row 2, column 30, where 156 is 0x9C. That is allowed here because
            // these grids never become pages.
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column)
                    cells.At(row, column) = Cell{static_cast<std::uint8_t>(0x20 + (row * 7 + column) % 0xE0),
                                                 static_cast<std::uint8_t>(row * 3 + column * 5)};
            const ArtInfo info{"shape", "QuiNDAX", "VaNTiLORE", "20261218"};
            const std::string shape = std::to_string(width) + " x " + std::to_string(height);
            EXPECT_EQ(ImportAns(ExportAns(cells, info), "a.ans").cells, cells) << shape << " via .ANS";
            EXPECT_EQ(ImportXBin(ExportXBin(cells, info), "a.xb").cells, cells) << shape << " via .XB";
            // The rule BinRefusesWidthsItsSauceRecordCannotHold checks. It leaves out 1, 79, 81
            // and 511 as odd and 1000 as too wide.
            if (width % 2 == 0 && width <= 510) {
                EXPECT_EQ(ImportBin(ExportBin(cells, info), "a.bin").cells, cells) << shape << " via .BIN";
            }
        }
    }
}

TEST(RoundTrip, AnsImportReadsLineEndsAndCursorMovesAsArtFilesUseThem) {
    // A short row ended by CR LF, a cursor move, a colour change with bold.
    const std::string ans = "ab\r\n\x1B[3C\x1B[1;31;44mX\x1B[0m\x1B[2;1HZ";
    // "ab" fills the start of row 0 and CR LF leads to row 1, column 0. Three steps right put X in
    // column 3. The last move counts from 1, so 2;1 is row 1, column 0, where Z lands.
    const auto art = ImportAns(ans, "hand.ans");
    ASSERT_EQ(art.cells.width, 80);
    EXPECT_EQ(art.cells.At(0, 0), (Cell{'a', 0x07}));
    // ANSI numbers colours in another order than the attribute byte: 31 is red, 4 in the
    // attribute, and bold adds 8 to make 0x0C; 44 is blue, 1 in the attribute, which adds 0x10.
    EXPECT_EQ(art.cells.At(1, 3), (Cell{'X', 0x1C}));
    EXPECT_EQ(art.cells.At(1, 0), (Cell{'Z', 0x07}));
    // A sequence the importer does not know is an error and is not skipped.
    EXPECT_THROW(ImportAns("\x1B[5q", "bad.ans"), ArtError);
}

// A copy of a program's art folder, to export its strip and bring it back.
class StripRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(ProgramsDir + "/strip280/art", folder_.Path(), std::filesystem::copy_options::recursive);
    }
    // The tool runs inside the scratch folder, so the tests pass bare file names and its messages
    // repeat them without a path.
    art_test::ToolResult Artc(const std::vector<std::string>& args) {
        return art_test::RunTool(ARTC_PATH, args, folder_.Path());
    }
    std::string Page(int number) { return art_test::Slurp(folder_ / ("page" + std::to_string(number) + ".txt")); }
    // Made together with the fixture object, when the framework already knows the current test, so
    // the folder can bear that test's name.
    art_test::TempFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(StripRoundTrip, AStripComesBackUnchangedThroughEachFormat) {
    for (const char* name : {"strip.ans", "strip.bin", "strip.xb"}) {
        ASSERT_EQ(Artc({"export-strip", "strip.txt", name}).status, 0) << name;
        const auto result = Artc({"import-strip", name, "strip.txt"});
        ASSERT_EQ(result.status, 0) << name << ": " << result.err;
        for (int page = 1; page <= 4; ++page) {
            // Compared with the files in ProgramsDir and not with the previous round's result, so
            // a change made by one format cannot become the measure for the next.
            EXPECT_EQ(Page(page), art_test::Slurp(ProgramsDir + "/strip280/art/page" + std::to_string(page) + ".txt"))
                << name << " page " << page;
        }
    }
}

TEST_F(StripRoundTrip, AnEditReachesItsPageAndTheColumnsBeyondTheStripAreKept) {
    for (Format format : {Format::Bin, Format::Ans, Format::XBin}) {
        const Strip strip = LoadStrip((folder_ / "strip.txt").string());
        CellGrid cells = ComposeStrip(strip);
        cells.At(5, 250) = Cell{'@', 0x1E};  // page 4, column 10: yellow on blue, a new colour there
        const std::string name = std::string("edited") + FormatNames[static_cast<int>(format)];
        art_test::Spit(folder_ / name, format == Format::Bin   ? ExportBin(cells, strip.list.info)
                                       : format == Format::Ans ? ExportAns(cells, strip.list.info)
                                                               : ExportXBin(cells, strip.list.info));
        // Read before the import, which may write to these files; afterwards there would be
        // nothing to compare with.
        const std::string before[] = {Page(1), Page(2), Page(3)};
        ASSERT_EQ(Artc({"import-strip", name, "strip.txt"}).status, 0) << name;
        for (int page = 1; page <= 3; ++page) EXPECT_EQ(Page(page), before[page - 1]) << name;
        const PageSource fourth = ParsePageSource(Page(4), "page4.txt");
        EXPECT_EQ(fourth.cells.At(5, 10), (Cell{'@', 0x1E})) << name;
        for (int row = 0; row < PageDepth; ++row) {
            // The strip shows only columns 0 to 39 of page 4. The rest exist in the page file
            // alone, so the import has to merge its columns into the page. strip was loaded before
            // the import and still holds the earlier cells.
            for (int column = 40; column < PageWidth; ++column) {
                ASSERT_EQ(fourth.cells.At(row, column), strip.pages[3].cells.At(row, column))
                    << name << " " << row << "," << column;
            }
        }
        // The next round starts from the pages as they were.
        std::filesystem::copy(ProgramsDir + "/strip280/art/page4.txt", folder_ / "page4.txt",
                              std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(StripRoundTrip, OnePageFileUnderTwoNamesIsRefusedAndNoPageChanges) {
    ASSERT_EQ(Artc({"export-strip", "strip.txt", "strip.bin"}).status, 0);
    // The link's target is relative to the link's own folder, so it means the page2.txt beside it.
    std::filesystem::create_symlink("page2.txt", folder_ / "alias.txt");
    // A hard link has no target path to follow; only the identity of the file shows that both
    // names mean the same one.
    std::filesystem::create_hard_link(folder_ / "page2.txt", folder_ / "linked.txt");
    const std::string list = art_test::Slurp(folder_ / "strip.txt");
    const std::pair<const char*, std::string> cases[] = {
        {"page2.txt", "twice.txt:7:7: page file 'page2.txt' is listed twice; each page must be its own file"},
        {"alias.txt",
         "twice.txt:7:7: page file 'alias.txt' is 'page2.txt' under another name; each page must be its own file"},
        {"linked.txt",
         "twice.txt:7:7: page file 'linked.txt' is 'page2.txt' under another name; each page must be its own file"},
    };
    const std::string before[] = {Page(1), Page(2), Page(3), Page(4)};
    for (const auto& [name, message] : cases) {
        std::string twice = list;
        twice.replace(twice.find("page3.txt"), 9, name);
        art_test::Spit(folder_ / "twice.txt", twice);
        const auto result = Artc({"import-strip", "strip.bin", "twice.txt"});
        EXPECT_EQ(result.status, 1) << name;
        EXPECT_EQ(result.err, message + "\n");
        for (int page = 1; page <= 4; ++page) EXPECT_EQ(Page(page), before[page - 1]) << name;
        // A page written by replacing its file would leave a plain file where the link was.
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "alias.txt")) << name;
    }
}

TEST_F(StripRoundTrip, ArtOfAnotherSizeOrWithBlinkChangesNoPage) {
    const Strip strip = LoadStrip((folder_ / "strip.txt").string());
    CellGrid blinking = ComposeStrip(strip);
    // Column 100 of the strip is column 20 of page 2. The message gives the strip's column, the
    // one that can be found in the imported picture.
    blinking.At(3, 100).attribute |= 0x80;
    art_test::Spit(folder_ / "blink.bin", ExportBin(blinking, strip.list.info));
    // 240 columns are a valid .BIN width, so the export succeeds and the tool is left to compare
    // the size with the strip's.
    art_test::Spit(folder_ / "narrow.bin", ExportBin(CellGrid(240, 25), strip.list.info));
    const std::string before[] = {Page(1), Page(2), Page(3), Page(4)};
    const std::pair<const char*, std::string> cases[] = {
        {"blink.bin", "blink.bin: the cell in row 3, column 100 blinks; no cell of a page may have the blink bit"},
        {"narrow.bin", "narrow.bin: the art is 240 x 25 cells; the strip of strip.txt is 280 x 25"},
    };
    for (const auto& [name, message] : cases) {
        const auto result = Artc({"import-strip", name, "strip.txt"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, message + "\n");
        for (int page = 1; page <= 4; ++page) EXPECT_EQ(Page(page), before[page - 1]) << name;
    }
}

}  // namespace
