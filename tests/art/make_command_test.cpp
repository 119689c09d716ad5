// artc make and import with art of any shape: padding and rows said, losses
// said and refused with --strict, the credit line's default and limits, the
// command line's refusals, the kits' limits, a missing kit, and no compiler
// needed. The made programs' screens are checked in tests/make/.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "programs/kit/kit_block.h"
#include "tests/art/tool_run.h"
#include "tools/common/art_error.h"
#include "tools/common/art_shape.h"
#include "tools/common/command_line.h"
#include "tools/common/file_io.h"
#include "tools/formats/format_detection.h"
#include "tools/formats/sauce.h"
#include "tools/make/kit_image.h"
#include "tools/make/make_program.h"
#include "tools/make/page_data.h"

namespace {

using art::Cell;
using art::CellGrid;
using art_test::Slurp;
using art_test::Spit;
using art_test::TempFolder;

// Fills a grid so that a shifted row or column shows. Characters are the letters A to Z, so no
// cell equals the blank used as padding, and neighbours in a row or column differ. Attributes run
// from 1 to 7Eh and never have the top bit set.
CellGrid Numbered(int width, int height) {
    CellGrid grid(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            grid.At(row, column) = Cell{static_cast<std::uint8_t>('A' + (row + column) % 26),
                                        static_cast<std::uint8_t>(1 + (row * 3 + column) % 0x7E)};
    return grid;
}

// Sets the cells and leaves the notes, losses and flags of the art at their defaults, so what
// ShapeArt then says comes from the shape alone.
art::ImportedArt ArtOf(const CellGrid& cells) {
    art::ImportedArt art;
    art.cells = cells;
    return art;
}

// A kit folder with the build's kit programs and a page holding a block of
// the terminal kit's capacity, as the browser's kit has it (the page's own
// text around it).
void MakeKitFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // A kit that the build did not make is skipped here without an error; HaveDosKit later tells
    // the tests about KIT.COM.
    for (const char* name : {"terminal-kit", "KIT.COM"}) {
        const auto from = std::filesystem::path(STRIP_BUILD_KIT_DIR) / name;
        if (std::filesystem::exists(from)) std::filesystem::copy_file(from, folder / name);
    }
    const std::string terminalKit = Slurp(folder / "terminal-kit");
    // The limit is read from the terminal kit that was built, so the page always has the same
    // capacity and the tests can expect the same refusals from both.
    const art::KitCapacity capacity =
        art::FindKitBlock(std::vector<std::uint8_t>(terminalKit.begin(), terminalKit.end()), "terminal-kit").capacity;
    // A placeholder of one zeroed page. Its content does not matter, since artc make replaces the
    // block, but it must be a program that the block can hold.
    art::KitProgram empty;
    empty.name = "KIT";
    empty.pageColumns = {80};
    empty.pageRecords.assign(viewer::PageRecordBytes, 0);
    Spit(folder / "page.html", "<!doctype html><title>kit</title>\n" + art::PageDataBlock(empty, capacity) +
                                   "\n<script>/* the page */</script>\n");
}

// The outcome of one run of artc: its status and messages, and the names found in the folder
// "out", sorted. The names are empty as well when that folder does not exist.
struct Made {
    art_test::ToolResult result;
    std::vector<std::string> names;
};

// artc make in a fresh folder with a kit folder of all three kits.
class MakeCommand : public testing::Test {
protected:
    // The folder carries the name of the running test. The kit folder is filled before
    // ARTC_KIT_DIR points to it, and the variable reaches artc through the environment that the
    // child process inherits.
    MakeCommand() : folder_("make-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())) {
        MakeKitFolder(folder_ / "kit");
        ::setenv("ARTC_KIT_DIR", (folder_ / "kit").c_str(), 1);
    }
    // The variable belongs to the whole test process, so it is taken away again before another
    // test runs.
    ~MakeCommand() override { ::unsetenv("ARTC_KIT_DIR"); }

    // Runs artc with the test's folder as its working folder, which is why arguments and messages
    // use relative names. The names cover everything in "out", so files of an earlier run are
    // listed too unless the test removes the folder in between.
    Made Run(const std::vector<std::string>& args) {
        Made made;
        made.result = art_test::RunTool(ARTC_PATH, args, folder_.Path());
        if (std::filesystem::is_directory(folder_ / "out"))
            for (const auto& entry : std::filesystem::directory_iterator(folder_ / "out"))
                made.names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order. Sorting by bytes puts capitals before small
        // letters, and the expected lists are written in that order.
        std::sort(made.names.begin(), made.names.end());
        return made;
    }
    // Lets a test write *this / "a.ans" for a path inside its own folder.
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
    // The DOS kit is built only where the compiler makes 16-bit code.
    bool HaveDosKit() const { return std::filesystem::exists(folder_ / "kit/KIT.COM"); }

    TempFolder folder_;
};

// ShapeArt gives one page's height: always 25 rows, and at least 80 columns. Narrow or short art
// is filled up and reported as padding, tall art is cut to 25 rows and reported as a loss, and
// width beyond 80 is kept without a word.
TEST(ArtShape, PadsNarrowAndShortArtAndChoosesRowsOfTallArt) {
    struct Case {
        int width, height;
        std::optional<int> firstRow;
        int paddingLines, lossLines;
    } cases[] = {
        {80, 25, {}, 0, 0}, {80, 2, {}, 1, 0},  {40, 25, {}, 1, 0},  {10, 3, {}, 2, 0},
        {80, 40, {}, 0, 1}, {80, 40, 16, 0, 1}, {200, 25, {}, 0, 0}, {300, 30, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CellGrid cells = Numbered(c.width, c.height);
        const art::ShapedArt shaped = art::ShapeArt(ArtOf(cells), c.firstRow, "");
        ASSERT_EQ(shaped.cells.height, 25);
        // Width is filled up but never cut: 10 columns become 80, and 300 stay 300.
        ASSERT_EQ(shaped.cells.width, std::max(80, c.width));
        EXPECT_EQ(shaped.padding.size(), static_cast<std::size_t>(c.paddingLines));
        EXPECT_EQ(shaped.losses.size(), static_cast<std::size_t>(c.lossLines));
        // The option counts rows from 1 and the grid from 0. A first row of 16 in art of 40 rows
        // starts at index 15 and ends with the last row.
        const int first = c.firstRow.value_or(1) - 1;
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < shaped.cells.width; ++column) {
                // For art of 10 x 3 the cell at row 3 or at column 10 is already outside and must
                // be a blank in attribute 07h. The grid is read for inside cells alone, so the
                // index stays within the art.
                const bool inside = first + row < c.height && column < c.width;
                const Cell expected = inside ? cells.At(first + row, column) : Cell{0x20, 0x07};
                ASSERT_EQ(shaped.cells.At(row, column), expected) << row << ", " << column;
            }
    }
}

// The messages use the singular for one row or column and a range for several. The lists are
// compared whole, which also fixes their order: columns before rows.
TEST(ArtShape, SaysPaddingAndRowsLeftOutForOneAsForMany) {
    struct Case {
        int width, height;
        std::vector<std::string> padding, losses;
    };
    // clang-format off
    const Case cases[] = {
        {79, 24,
         {"the art is 79 columns wide; column 80 is padded with blanks",
          "the art is 24 rows tall; row 25 is padded with blanks"},
         {}},
        {1, 1,
         {"the art is 1 column wide; columns 2 to 80 are padded with blanks",
          "the art is 1 row tall; rows 2 to 25 are padded with blanks"},
         {}},
        {80, 26, {}, {"the art is 26 rows tall; rows 1 to 25 are kept, row 26 left out (--rows chooses the first)"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        art::ImportedArt art = ArtOf(Numbered(c.width, c.height));
        const art::ShapedArt shaped = art::ShapeArt(art, {}, "");
        EXPECT_EQ(shaped.padding, c.padding) << c.width << " x " << c.height;
        EXPECT_EQ(shaped.losses, c.losses) << c.width << " x " << c.height;
    }
    // The reader's notes come first among what is said, its losses first among the losses.
    art::ImportedArt art = ArtOf(Numbered(80, 24));
    art.notes = {"a note"};
    art.losses = {"a loss"};
    const art::ShapedArt shaped = art::ShapeArt(art, {}, "");
    // Notes are no losses. They share the list with the padding, so --strict does not stop at
    // them.
    EXPECT_EQ(shaped.padding,
              (std::vector<std::string>{"a note", "the art is 24 rows tall; row 25 is padded with blanks"}));
    EXPECT_EQ(shaped.losses, std::vector<std::string>{"a loss"});
}

TEST(ArtShape, RefusesRowsOutsideTheArtAndSaysWhatIsNotFollowed) {
    // The chosen band must be 25 full rows when the art is tall enough, hence 16 as the last start
    // in 40 rows. Art shorter than a page can start at row 1 and nowhere else, as the next two
    // lines show.
    EXPECT_THROW(art::ShapeArt(ArtOf(Numbered(80, 40)), 17, ""), art::UsageError);  // 40 - 24 = 16 at most
    EXPECT_THROW(art::ShapeArt(ArtOf(Numbered(80, 10)), 2, ""), art::UsageError);
    EXPECT_NO_THROW(art::ShapeArt(ArtOf(Numbered(80, 10)), 1, ""));
    try {
        art::ShapeArt(ArtOf(Numbered(80, 40)), 20, "");
    } catch (const art::UsageError& error) {
        EXPECT_NE(std::string(error.what()).find("1 to 16"), std::string::npos) << error.what();
    }

    art::ImportedArt art = ArtOf(Numbered(80, 25));
    // Four flags set by a reader, each of which stands for a property the program cannot follow.
    // Each gives one loss.
    art.nineDots = art.legacyAspect = art.ownFont = art.ownPalette = true;
    art::SauceRecord sauce;
    sauce.font = "Amiga Topaz 1";
    // A single byte of content is enough here, because the art comes from the grid and the file is
    // passed for its SAUCE record.
    std::string file = "x";
    art::AppendSauce(file, sauce);
    // Four losses come from the flags and the fifth from the font named in the SAUCE record. With
    // the font "IBM VGA" and no flags, the check below finds none.
    EXPECT_EQ(art::ShapeArt(art, {}, file).losses.size(), 5u);
    sauce.font = "IBM VGA";
    file = "x";
    art::AppendSauce(file, sauce);
    EXPECT_EQ(art::ShapeArt(ArtOf(Numbered(80, 25)), {}, file).losses.size(), 0u);
}

// ShapeArtRows serves artc make, where art may be taller than a page. Without --rows every row
// stays; a single number keeps the rows from there to the end, and a pair keeps that band. The
// height is filled up to 25 but not cut to it.
TEST(ArtShape, MadeProgramsKeepEveryRowOrTheBandChosen) {
    struct Case {
        int width, height;
        const char* rows;  // --rows, or nothing
        int first, kept;   // 1-based first row kept, rows kept
        std::vector<std::string> said;
        std::size_t losses;
    } cases[] = {
        {80, 40, nullptr, 1, 40, {}, 0},
        {80, 2, nullptr, 1, 2, {"the art is 2 rows tall; rows 3 to 25 are padded with blanks"}, 0},
        {80, 24, nullptr, 1, 24, {"the art is 24 rows tall; row 25 is padded with blanks"}, 0},
        {40, 100, nullptr, 1, 100, {"columns 41 to 80 are padded with blanks"}, 0},
        {80, 40, "10", 10, 31, {"the art is 40 rows tall; rows 10 to 40 are kept, rows 1 to 9 left out"}, 1},
        {80,
         40,
         "10-20",
         10,
         11,
         {"rows 10 to 20 are 11 rows; rows 12 to 25 are padded with blanks",
          "rows 10 to 20 are kept, rows 1 to 9 and rows 21 to 40 left out (--rows chooses them)"},
         1},
        {80,
         40,
         "40-40",
         40,
         1,
         {"row 40 is 1 row; rows 2 to 25 are padded", "row 40 is kept, rows 1 to 39 left out"},
         1},
        {80, 40, "1-40", 1, 40, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " " + (c.rows ? c.rows : ""));
        const CellGrid cells = Numbered(c.width, c.height);
        // No --rows is passed on as an empty option and not as the band 1 to the end.
        const art::ShapedArt shaped =
            art::ShapeArtRows(ArtOf(cells), c.rows ? art::ParseRowBand(c.rows) : std::nullopt, "");
        ASSERT_EQ(shaped.cells.height, std::max(25, c.kept));
        ASSERT_EQ(shaped.cells.width, std::max(80, c.width));
        // A case lists fragments without saying whether they are padding or loss, so both lists
        // are searched as one text. The number of losses is checked apart, and leaving out rows on
        // both sides of a band counts as one.
        std::string all;
        for (const std::string& line : shaped.padding) all += line + "\n";
        for (const std::string& line : shaped.losses) all += line + "\n";
        for (const std::string& said : c.said) EXPECT_NE(all.find(said), std::string::npos) << all;
        EXPECT_EQ(shaped.losses.size(), c.losses) << all;
        for (int row = 0; row < shaped.cells.height; ++row)
            for (int column = 0; column < shaped.cells.width; ++column) {
                const bool inside = row < c.kept && column < c.width;
                // The band 10-20 puts row index 9 of the art at the top; from row 11 of the result
                // on, blanks are expected.
                const Cell expected = inside ? cells.At(c.first - 1 + row, column) : Cell{0x20, 0x07};
                ASSERT_EQ(shaped.cells.At(row, column), expected) << row << ", " << column;
            }
    }
    // These have the form of a band, so the parser accepts them. Whether a band lies inside the
    // art and runs forwards can be told when the art is known, and ShapeArtRows refuses it then.
    for (const char* band : {"41", "20-10", "1-41"}) {
        const auto parsed = art::ParseRowBand(band);
        ASSERT_TRUE(parsed) << band;
        EXPECT_THROW(art::ShapeArtRows(ArtOf(Numbered(80, 40)), parsed, ""), art::UsageError) << band;
    }
    // The parser turns away whatever is not one or two numbers from 1 up joined by a dash: an open
    // end, a third number, and blanks as well.
    for (const char* text : {"", "0", "0-3", "x", "5-", "-5", "5-9-1", "1 - 2"})
        EXPECT_FALSE(art::ParseRowBand(text)) << text;
    EXPECT_EQ(art::ParseRowBand("5-9")->last, 9);
    // A missing last row means "to the end of the art", which the parser cannot fill in because it
    // does not know the height.
    EXPECT_FALSE(art::ParseRowBand("5")->last);
}

// ProgramOfArt cuts the art into pages of 80 x 25 and gives what is left over to the last column
// and row of pages. 200 columns become 80, 80 and 40; 26 rows need two rows of pages.
TEST(MakeProgram, AGridOfPagesOfEightyColumnsAndTwentyFiveRowsAndTheWholeArtInView) {
    struct Case {
        int width, height;
        std::vector<std::uint8_t> columns;
        int pagesDown;
    } cases[] = {{80, 25, {80}, 1},  {81, 25, {80, 1}, 1},   {200, 25, {80, 80, 40}, 1}, {320, 25, {80, 80, 80, 80}, 1},
                 {80, 100, {80}, 4}, {160, 50, {80, 80}, 2}, {81, 26, {80, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const CellGrid strip = Numbered(c.width, c.height);
        const art::KitProgram program = art::ProgramOfArt(strip, "t", "credit", 3, true);
        EXPECT_EQ(program.pageColumns, c.columns);
        EXPECT_EQ(program.pagesDown, c.pagesDown);
        EXPECT_EQ(program.rows, c.height);
        EXPECT_EQ(program.Cells(), c.width * c.height);
        // Row after row of the grid: the first page of the last row of pages holds the art's row 25 * (down - 1).
        const std::size_t lastRow = (c.pagesDown - 1) * c.columns.size() * viewer::PageRecordBytes;
        // For 81 x 26 the second row of pages begins after two records, at byte 8,012. The 6 steps
        // over the record's header words to its first cell.
        EXPECT_EQ(program.pageRecords[lastRow + 6], strip.At(25 * (c.pagesDown - 1), 0).character);
        EXPECT_EQ(program.maxViewOffset, c.width - 80);  // 0: art exactly 80 wide does not pan
        EXPECT_EQ(program.panStep, 3);
        EXPECT_TRUE(program.iceColours);
        // The result must pass the same check that guards a program before it goes into a kit
        // block.
        EXPECT_EQ(art::KitProgramProblem(program), "");
        // The last page's columns past the strip are blanks; the header words 80, 25, 4000.
        const std::size_t last = (c.columns.size() - 1) * viewer::PageRecordBytes;
        // The offset above picks the last page of the first row of pages, so the checks below
        // apply to art with one row of pages.
        if (c.pagesDown > 1) continue;
        EXPECT_EQ(program.pageRecords[last], 80);
        EXPECT_EQ(program.pageRecords[last + 2], 25);
        const int lastColumns = c.columns.back();
        if (lastColumns < 80) {
            // A record has 80 columns even where the art uses fewer. Column 79 of the first row
            // lies at 6 + 2 * 79 = 164, and in a page of 40 used columns it must be a blank in
            // attribute 07h.
            EXPECT_EQ(program.pageRecords[last + 6 + 2 * 79], 0x20);
            EXPECT_EQ(program.pageRecords[last + 6 + 2 * 79 + 1], 0x07);
        }
        // The last used column of the last page is the right edge of the art. For 200 columns it
        // is column 39 of the third page, at byte 84 of the record.
        EXPECT_EQ(program.pageRecords[last + 6 + 2 * (lastColumns - 1)], strip.At(0, c.width - 1).character);
    }
}

TEST(MakeProgram, CreditLineFromSauceOrTextWithinItsLimits) {
    // Starts as true, so the first check proves that DefaultCredit writes false itself and does
    // not leave the variable alone.
    bool changed = true;
    // The line is the title, then "BY" and the author if there is one. The name replaces a missing
    // title, and a group alone adds nothing.
    EXPECT_EQ(art::DefaultCredit({"Dusk", "Quindax", "", ""}, "dusk", &changed), "Dusk BY Quindax");
    EXPECT_FALSE(changed);
    EXPECT_EQ(art::DefaultCredit({"Dusk", "", "", ""}, "dusk", &changed), "Dusk");
    EXPECT_EQ(art::DefaultCredit({"", "Quindax", "", ""}, "dusk", &changed), "dusk BY Quindax");
    EXPECT_EQ(art::DefaultCredit({"", "", "VaNTiLORE", ""}, "dusk", &changed), "dusk");
    EXPECT_EQ(art::DefaultCredit({"A\u2022B", "", "", ""}, "x", &changed), "A B");  // 07h, which the console rings
    EXPECT_TRUE(changed);

    // The text comes as UTF-8 and the credit is kept in code page 437, one byte for each
    // character: 82h for the accented letter and B0h for the light shade.
    EXPECT_EQ(art::CreditOfText("caf\u00e9 \u2591"), "caf\x82 \xB0");
    EXPECT_EQ(art::CreditOfText(std::string(79, 'x')).size(), 79u);
    // Typed text is refused where a default credit would be altered. Besides the length and plain
    // control characters, this covers signs that code page 437 draws at control codes, such as
    // U+2022 at 07h and U+2192 at 1Ah, a letter the code page lacks, and bytes that are no UTF-8.
    for (const std::string& bad : {std::string(80, 'x'), std::string("bell\a"), std::string("new\nline"),
                                   std::string("\u2022"), std::string("\u25D8"), std::string("\u2192"),
                                   std::string("\u266A"), std::string("\u0100"), std::string("\xff\xfe")})
        EXPECT_THROW(art::CreditOfText(bad), art::UsageError) << art::Printable(bad);
}

// A mistake in the command line ends with status 2 and the usage text, apart from status 1 for art
// that cannot be made. The check of "out" shows that such a mistake is found before the output
// folder is created.
TEST_F(MakeCommand, BadCommandLinesWriteNothing) {
    // Five characters on one row, which is why --rows 2 and --rows 1-2 in the list are out of
    // range.
    Spit(*this / "a.ans", "hello");
    const std::vector<std::vector<std::string>> lines = {
        {"make", "a.ans"},                        // no name
        {"make", "--name", "a", "--out", "out"},  // no art
        {"make", "a.ans", "--name", "", "--out", "out"},
        {"make", "a.ans", "--name", std::string(65, 'a'), "--out", "out"},
        {"make", "a.ans", "--name", ".a", "--out", "out"},
        {"make", "a.ans", "--name", "-a", "--out", "out"},
        {"make", "a.ans", "--name", "a b", "--out", "out"},
        {"make", "a.ans", "--name", "a/b", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--pan-step", "0", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--pan-step", "81", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--targets", "dos,amiga", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--targets", "", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--rows", "2", "--out", "out"},  // a 1-row art starts at row 1
        {"make", "a.ans", "--name", "a", "--rows", "1-2", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--rows", "0", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--rows", "1-", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--credit", std::string(80, 'c'), "--out", "out"},
        {"make", "a.ans", "--name", "a", "--colour", "--out", "out"},
        {"make", "a.ans", "b.ans", "--name", "a", "--out", "out"},
        {"make", "a.ans", "--name"},
        {"make", "a.ans", "--name", "a", "--dos-name", "", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--dos-name", "ninechars", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--dos-name", "a.com", "--out", "out"},
        {"make", "a.ans", "--name", "a", "--dos-name", "clock$", "--out", "out"},
    };
    for (const auto& line : lines) {
        const Made made = Run(line);
        EXPECT_EQ(made.result.status, 2) << made.result.err;
        EXPECT_NE(made.result.err.find("usage:"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(*this / "out"));
    }
}

// The part before the first dot decides, whatever the case and the extension, so "con.tar.gz" is
// CON. It has to match as a whole: CONSOLE, COM10 and xcon are ordinary names, and LPT without a
// digit is one too.
TEST(MakeProgram, DosReservesItsDeviceNamesInAnyCaseWithAnyExtension) {
    const std::pair<const char*, const char*> names[] = {
        {"CON", "CON"},
        {"con", "CON"},
        {"Nul", "NUL"},
        {"aux.html", "AUX"},
        {"PRN.png", "PRN"},
        {"COM1", "COM1"},
        {"com9.COM", "COM9"},
        {"lpt1", "LPT1"},
        {"LPT9", "LPT9"},
        {"clock$", "CLOCK$"},
        {"CONFIG$.SYS", "CONFIG$"},
        {"com0", "COM0"},
        {"conin$", "CONIN$"},
        {"con.tar.gz", "CON"},
        {"CONSOLE", ""},
        {"COM10", ""},
        {"LPT", ""},
        {"nul_", ""},
        {"xcon", ""},
        {"dusk", ""},
    };
    for (const auto& [name, device] : names) EXPECT_EQ(art::DosDeviceName(name), device) << name;
    // A derived name takes the first eight characters that a DOS file name may hold, in capitals.
    // Other characters are dropped before counting, so "a.b.c" gives ABC.
    EXPECT_EQ(art::DerivedDosName("dusk"), "DUSK");
    EXPECT_EQ(art::DerivedDosName("long-name_9"), "LONG-NAM");
    EXPECT_EQ(art::DerivedDosName("a.b.c"), "ABC");  // only what a DOS name may hold
}

// Every target's file name is kept clear of the devices DOS reserves: --name
// for the terminal program, the page and the picture; the .COM's DOS name,
// given or made from --name.
TEST_F(MakeCommand, NamesDosReservesAreRefusedAndTheDosNameIsSaid) {
    Spit(*this / "a.ans", "hello");
    // The message repeats the name as it was typed and gives the device in capitals. The case with
    // --targets png shows that the name is refused even when no DOS program is asked for.
    const std::pair<std::vector<std::string>, std::string> refusals[] = {
        {{"--name", "con"}, "artc: --name 'con': DOS reserves the name CON for a device"},
        {{"--name", "NUL"}, "artc: --name 'NUL': DOS reserves the name NUL for a device"},
        {{"--name", "Aux"}, "artc: --name 'Aux': DOS reserves the name AUX for a device"},
        {{"--name", "prn"}, "artc: --name 'prn': DOS reserves the name PRN for a device"},
        {{"--name", "com7"}, "artc: --name 'com7': DOS reserves the name COM7 for a device"},
        {{"--name", "LPT3", "--targets", "png"}, "artc: --name 'LPT3': DOS reserves the name LPT3 for a device"},
        {{"--name", "dusk", "--dos-name", "nul"}, "artc: --dos-name 'nul': DOS reserves the name NUL for a device"},
        {{"--name", "dusk", "--dos-name", "COM1"}, "artc: --dos-name 'COM1': DOS reserves the name COM1 for a device"},
    };
    for (const auto& [options, message] : refusals) {
        std::vector<std::string> args = {"make", "a.ans", "--out", "out"};
        args.insert(args.end(), options.begin(), options.end());
        const Made made = Run(args);
        EXPECT_EQ(made.result.status, 2) << message;
        EXPECT_EQ(made.result.err.substr(0, message.size()), message) << made.result.err;
        EXPECT_FALSE(std::filesystem::exists(*this / "out")) << message;
    }

    // Placed after the refusals, so that they are still checked in a build without the DOS kit.
    if (!HaveDosKit()) GTEST_SKIP() << "no KIT.COM in this build";
    Made made = Run({"make", "a.ans", "--name", "dusk-99x", "--targets", "dos", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    // A derived DOS name is announced even where nothing was cut: "dusk-99x" has exactly eight
    // characters. With --dos-name, in the next run, there is nothing to announce.
    EXPECT_NE(made.result.err.find("out/DUSK-99X.COM: the DOS name is --name's first 8 DOS file name characters in "
                                   "capitals; --dos-name gives another\n"),
              std::string::npos)
        << made.result.err;
    EXPECT_EQ(made.names, std::vector<std::string>{"DUSK-99X.COM"});
    made = Run({"make", "a.ans", "--name", "dusk", "--dos-name", "dawn", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.result.err.find("DOS name"), std::string::npos) << made.result.err;
    // DUSK-99X.COM is still there from the run before, since the folder was not emptied.
    EXPECT_EQ(made.names, (std::vector<std::string>{"DAWN.COM", "DUSK-99X.COM", "dusk", "dusk.html", "dusk.png"}));
}

TEST_F(MakeCommand, StrictRefusesAnyLossAndPaddingIsNone) {
    if (!HaveDosKit()) GTEST_SKIP() << "no KIT.COM in this build";
    Spit(*this / "tall.bin", art::ExportArtFile(Numbered(80, 30), {}, "tall.bin"));
    // The band leaves out rows 26 to 30, and under --strict that loss ends the run with status 1
    // and no output at all.
    Made made = Run({"make", "tall.bin", "--name", "tall", "--rows", "1-25", "--strict", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_NE(made.result.err.find("rows 26 to 30 left out"), std::string::npos) << made.result.err;
    EXPECT_NE(made.result.err.find("--strict"), std::string::npos);
    EXPECT_TRUE(made.names.empty());
    // Every row kept: nothing lost.
    made = Run({"make", "tall.bin", "--name", "tall", "--strict", "--targets", "png", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.result.err, "");
    // Emptied so that the names listed after the next run are that run's own.
    std::filesystem::remove_all(*this / "out");

    Spit(*this / "short.ans", "two\r\nrows");
    // Two rows need 23 rows of padding. They are reported, but nothing of the art is missing, so
    // --strict lets the run succeed.
    made = Run({"make", "short.ans", "--name", "short", "--strict", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_NE(made.result.err.find("rows 3 to 25 are padded"), std::string::npos) << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"SHORT.COM", "short", "short.html", "short.png"}));
    // The terminal program is started directly, so the file must come out executable for its
    // owner.
    EXPECT_NE(std::filesystem::status(*this / "out/short").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
}

// The sequences of real files in artc make and artc import: one loss line
// a kind with how many; --strict refuses at the first, by its byte offset,
// and writes nothing.
TEST_F(MakeCommand, RealFilesSequencesAreSaidAsLossesAndStrictRefusesTheFirst) {
    // Two colours are outside the palette, one given by index and one by its parts. The piece of
    // music and the switch ?1049h make one loss each, while ?33h and ?7h at the start are followed
    // or ignored without being counted.
    Spit(*this / "real.ans", "\x1b[?33h\x1b[?7hab\x1b[38;5;196mX\x1b[48;2;1;2;3mY\x1b[MT120CDE\x0e\x1b[?1049h\x1b[0m");
    const std::string lines =
        "real.ans: 2 colours outside the VGA palette taken as the nearest VGA colour\n"
        "real.ans: 1 piece of ANSI music skipped\n"
        "real.ans: 1 terminal mode setting skipped\n";
    // Offsets count from 0. The first sequence takes 6 bytes, the second 5 and the letters "ab" 2,
    // so the first colour starts at byte 13.
    const std::string strict =
        "real.ans: byte 13: ESC[38;5;196m: a colour outside the VGA palette; without --strict it is taken as the "
        "nearest VGA colour\n";
    // Both commands read art through the same rules, so the same lines are expected from each. The
    // import writes into "out" too, where Run lists its result.
    const std::vector<std::string> commands[] = {
        {"make", "real.ans", "--name", "real", "--targets", "terminal,png", "--out", "out"},
        {"import", "real.ans", "out/real.txt"},
    };
    for (const auto& command : commands) {
        std::filesystem::create_directory(*this / "out");
        Made made = Run(command);
        EXPECT_EQ(made.result.status, 0) << made.result.err;
        EXPECT_NE(made.result.err.find(lines), std::string::npos) << made.result.err;
        EXPECT_FALSE(made.names.empty());
        std::filesystem::remove_all(*this / "out");
        std::filesystem::create_directory(*this / "out");

        std::vector<std::string> strictCommand = command;
        // Goes right after the command word, so one line of code serves both commands.
        strictCommand.insert(strictCommand.begin() + 1, "--strict");
        made = Run(strictCommand);
        EXPECT_EQ(made.result.status, 1) << command[0];
        // The whole error output is compared: under --strict the first loss is reported alone,
        // without the summary lines.
        EXPECT_EQ(made.result.err, strict) << command[0];
        EXPECT_TRUE(made.names.empty()) << command[0];
    }
}

// A .BIN file without SAUCE is 160 columns wide unless --width says
// otherwise, in artc make, artc import and artpng alike.
TEST_F(MakeCommand, ABinWithoutSauceIs160ColumnsWideOrAsWideAsWidthSays) {
    // 160 x 25 cells of two bytes make 8,000 bytes. The same bytes can also be read as 80 x 50,
    // which the second run does.
    std::string cells;
    for (int i = 0; i < 160 * 25; ++i) cells += {static_cast<char>('A' + i % 26), 0x07};
    Spit(*this / "bare.bin", cells);
    const std::string taken =
        "bare.bin: no SAUCE record gives the width; taken as 160 columns wide (--width chooses another)\n";
    Made made = Run({"make", "bare.bin", "--name", "bare", "--targets", "terminal", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.result.err, taken);
    made = Run({"make", "bare.bin", "--name", "bare", "--width", "80", "--targets", "terminal", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.result.err, "");  // 80 x 50: every row kept
    // Import adds a loss of its own: a page has 80 columns, so the right half of the assumed 160
    // is left out. The note about the assumed width comes first.
    made = Run({"import", "bare.bin", "bare.txt"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.result.err,
              taken + "bare.bin: the art is 160 columns wide; columns 81 to 160 are left out (a page is 80)\n");
    // A row of 162 cells takes 324 bytes, and 8,000 is no multiple of that. The width itself is
    // valid, so this fails on the file with status 1 and not on the command line with status 2.
    made = Run({"import", "--width", "162", "bare.bin", "bare.txt"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_EQ(made.result.err,
              "bare.bin: 8,000 bytes of cells are no whole number of rows of 162 cells (no SAUCE "
              "record gives the width; --width chooses it)\n");
    // One case for each way to miss the range: odd, too small, too large, no number, and empty.
    for (const std::string bad : {"81", "0", "8002", "wide", ""}) {
        made = Run({"import", "--width", bad, "bare.bin", "bad.txt"});
        EXPECT_EQ(made.result.status, 2) << bad;
        EXPECT_EQ(made.result.err.substr(0, made.result.err.find('\n')),
                  "artc: --width must be an even whole number from 2 to 8000, not '" + bad + "'");
        EXPECT_FALSE(std::filesystem::exists(*this / "bad.txt"));
    }
    if (std::string(ARTPNG_PATH).empty()) return;  // the picture tool is built only where zlib is
    // The number is the expected picture width at 8 pixels a column, 160 or 80 columns. A 0 marks
    // a refusal: rows of 320 cells take 640 bytes, and 8,000 bytes would be 12.5 of them.
    for (const auto& [width, pixels] : {std::pair<std::string, int>{"", 1280}, {"80", 640}, {"320", 0}}) {
        std::vector<std::string> args = {"art", "bare.bin", "bare.png"};
        if (!width.empty()) args.insert(args.begin(), {"--width", width});
        const art_test::ToolResult drawn = art_test::RunTool(ARTPNG_PATH, args, folder_.Path());
        EXPECT_EQ(drawn.status, pixels ? 0 : 1) << width << ": " << drawn.err;
        // The picture tool is silent when a width is given and fits. Without one it reports the
        // assumed width, and with 320 it reports the error.
        EXPECT_EQ(drawn.err.empty(), !width.empty() && pixels) << width << ": " << drawn.err;
        if (!pixels) continue;
        const std::string png = Slurp(*this / "bare.png");  // IHDR's width, big-endian, at byte 16
        // The upper two of the four bytes are 0 at these sizes. The casts matter: 640 is 0280h,
        // and its byte 80h would turn negative where char is signed and spoil the sum.
        EXPECT_EQ(static_cast<std::uint8_t>(png[18]) << 8 | static_cast<std::uint8_t>(png[19]), pixels) << width;
    }
}

TEST_F(MakeCommand, EachKitsLimitRefusesItsTargetOnlyAndNamesItInCellsAndShapes) {
    if (!HaveDosKit()) GTEST_SKIP() << "no KIT.COM in this build";
    const std::string comLimit = "this program holds at most 8,000 cells (80 x 100 or 320 x 25) in 4 pages of 80 x 25";
    // 400 columns need five pages, one more than the DOS kit holds. The other targets have room,
    // so they are made and listed, yet the status is 1 because one target failed.
    Spit(*this / "wide.xb", art::ExportArtFile(Numbered(400, 25), {}, "wide.xb"));
    Made made = Run({"make", "wide.xb", "--name", "wide", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_NE(made.result.err.find("WIDE.COM: the art is 400 x 25 (10,000 cells in 5 pages of 80 x 25); " + comLimit),
              std::string::npos)
        << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"wide", "wide.html", "wide.png"}));
    std::filesystem::remove_all(*this / "out");

    Spit(*this / "tall.xb", art::ExportArtFile(Numbered(80, 101), {}, "tall.xb"));
    made = Run({"make", "tall.xb", "--name", "tall", "--targets", "dos", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_NE(made.result.err.find("TALL.COM: the art is 80 x 101 (8,080 cells in 5 pages of 80 x 25); " + comLimit),
              std::string::npos)
        << made.result.err;
    // Leaving out the first row keeps rows 2 to 101. These are 100 rows or exactly 8,000 cells, so
    // the limit itself is still accepted.
    made = Run({"make", "tall.xb", "--name", "tall", "--rows", "2", "--targets", "dos", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"TALL.COM"}));
    std::filesystem::remove_all(*this / "out");

    // The limit of the terminal kit holds for the page as well, because MakeKitFolder copies its
    // capacity into the page.
    const std::string limit = "this program holds at most 198,000 cells (80 x 2,475 or 7,920 x 25) in 198 pages";
    // One row is padded to 25 before the limit is applied, so a single column too many costs 25
    // cells: 7,921 x 25 is 198,025.
    Spit(*this / "widest.xb", art::ExportArtFile(Numbered(7921, 1), {}, "widest.xb"));
    made = Run({"make", "widest.xb", "--name", "widest", "--targets", "terminal,web", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_NE(made.result.err.find("widest: the art is 7,921 x 25 (198,025 cells in 100 pages of 80 x 25); " + limit),
              std::string::npos)
        << made.result.err;
    EXPECT_NE(made.result.err.find("widest.html: the art is 7,921 x 25"), std::string::npos);
    EXPECT_TRUE(made.names.empty());

    Spit(*this / "tallest.xb", art::ExportArtFile(Numbered(80, 2476), {}, "tallest.xb"));
    made = Run({"make", "tallest.xb", "--name", "tallest", "--targets", "terminal,web", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    EXPECT_NE(made.result.err.find("tallest: the art is 80 x 2,476 (198,080 cells in 100 pages"), std::string::npos)
        << made.result.err;
    // 2,475 rows of 80 columns are exactly 198,000 cells, the tall counterpart of the limit
    // reached above with the DOS kit.
    made = Run({"make", "tallest.xb", "--name", "tallest", "--rows", "2", "--targets", "terminal,web", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"tallest", "tallest.html"}));
}

TEST_F(MakeCommand, LongNamesNameTheTerminalProgramThePageAndThePicture) {
    if (!HaveDosKit()) GTEST_SKIP() << "no KIT.COM in this build";
    Spit(*this / "a.ans", "hello");
    const std::string name = "dusk.over-the_harbour." + std::string(42, 'x');  // 64 characters
    Made made = Run({"make", "a.ans", "--name", name, "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    // The name is used in full for three of the files. For the .COM the dot is dropped and eight
    // characters are kept, so "dusk.over-the" becomes DUSKOVER.
    EXPECT_EQ(made.names, (std::vector<std::string>{"DUSKOVER.COM", name, name + ".html", name + ".png"}));
    EXPECT_NE(made.result.err.find("out/DUSKOVER.COM: the DOS name is"), std::string::npos) << made.result.err;
    std::filesystem::remove_all(*this / "out");
    made = Run({"make", "a.ans", "--name", name, "--dos-name", "harbour", "--targets", "dos", "--out", "out"});
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"HARBOUR.COM"}));
    // Signs that DOS allows count like letters: of the ten characters here the first eight stay.
    EXPECT_EQ(art::DerivedDosName("_-_-_-_-_-"), "_-_-_-_-");
}

TEST_F(MakeCommand, MissingKitIsSaidWithWhatToInstallAndTheOthersAreMade) {
    // Removing a file that is not there is no error, so this also runs in a build that made no DOS
    // kit.
    std::filesystem::remove(*this / "kit/KIT.COM");
    std::filesystem::remove(*this / "kit/page.html");
    Spit(*this / "a.ans", "hello");
    // No --targets means all four. The two without a kit fail with a message each, and the
    // terminal program and the picture are still made.
    const Made made = Run({"make", "a.ans", "--name", "a", "--out", "out"});
    EXPECT_EQ(made.result.status, 1);
    // Said as this build makes each kit (here: both made by the build).
    const std::string folder = (*this / "kit").string();
    // The expected text comes from MissingKitMessage with the state of this build, so the test
    // holds for a build that has the DOS kit switched off or lacks its compiler. The checks after
    // the loop pin down the target's file name and the start of the message.
    for (art::MakeTarget target : {art::MakeTarget::Dos, art::MakeTarget::Web}) {
        const std::string said =
            art::MissingKitMessage(target, folder + "/" + art::KitFileName(target), art::KitBuildOf(target));
        EXPECT_NE(made.result.err.find(said), std::string::npos) << made.result.err;
    }
    EXPECT_NE(made.result.err.find("A.COM: no DOS kit program"), std::string::npos) << made.result.err;
    EXPECT_NE(made.result.err.find("a.html: no web kit page"), std::string::npos);
    EXPECT_EQ(made.names, (std::vector<std::string>{"a", "a.png"}));
}

// A missing kit is said as the build makes it: a kit switched off is said as
// switched off, with the option that brings it back, never as a package to
// install; a missing compiler names the package.
TEST(MissingKitMessage, SaysWhyTheBuildHasNoKitAndWhatGetsIt) {
    using art::KitBuild;
    using art::MakeTarget;
    // The lists of required and forbidden fragments are both needed: advice to install a compiler
    // would mislead someone who has switched the kit off, and the reverse.
    struct Case {
        MakeTarget target;
        KitBuild build;
        std::vector<std::string> said;
        std::vector<std::string> notSaid;
    } cases[] = {
        {MakeTarget::Terminal, KitBuild::Made, {"no terminal kit program (K)", "cmake --build BUILD"}, {}},
        {MakeTarget::Dos, KitBuild::Made, {"no DOS kit program (K)", "cmake --install BUILD"}, {"g++-multilib"}},
        {MakeTarget::Dos,
         KitBuild::SwitchedOff,
         {"switched off (-DSTRIP_BUILD_DOS=OFF)", "-DSTRIP_BUILD_DOS=ON"},
         {"g++-multilib", "install the"}},
        {MakeTarget::Dos, KitBuild::NoToolchain, {"Debian g++-multilib", "configure"}, {"switched off"}},
        {MakeTarget::Web, KitBuild::Made, {"no web kit page (K)", "cmake --install BUILD"}, {"emscripten"}},
        {MakeTarget::Web,
         KitBuild::SwitchedOff,
         {"switched off (-DSTRIP_BUILD_WEB=OFF)", "-DSTRIP_BUILD_WEB=ON"},
         {"emscripten"}},
        {MakeTarget::Web, KitBuild::NoToolchain, {"Debian emscripten", "configure"}, {"switched off"}},
    };
    for (const Case& c : cases) {
        // "K" takes the place of the kit's path, which the messages show in brackets.
        const std::string message = art::MissingKitMessage(c.target, "K", c.build);
        for (const std::string& part : c.said) EXPECT_NE(message.find(part), std::string::npos) << message;
        for (const std::string& part : c.notSaid) EXPECT_EQ(message.find(part), std::string::npos) << message;
    }
}

TEST_F(MakeCommand, NeedsNoCompilerOnThePath) {
    if (!HaveDosKit()) GTEST_SKIP() << "no KIT.COM in this build";
    Spit(*this / "a.ans", "hello");
    const char* path = std::getenv("PATH");
    // Copied at once, because the text that getenv points to may change or vanish when setenv
    // replaces the variable.
    const std::string saved = path ? path : "";
    ::setenv("PATH", "/nonexistent", 1);
    // The search path leads nowhere during this run. artc itself is started from ARTC_PATH, and
    // all four targets must come from the kits alone.
    const Made made = Run({"make", "a.ans", "--name", "a", "--out", "out"});
    ::setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(made.result.status, 0) << made.result.err;
    EXPECT_EQ(made.names, (std::vector<std::string>{"A.COM", "a", "a.html", "a.png"}));
}

TEST_F(MakeCommand, NeverReplacesTheArtOrAKit) {
    Spit(*this / "dusk", art::ExportArtFile(Numbered(80, 25), {}, "x.bin"));  // told by its contents
    const std::string art = Slurp(*this / "dusk");
    // Without --out the files go to the working folder, so the terminal program would be ./dusk,
    // the very file being read. That target is refused and the picture is still made.
    art_test::ToolResult result =
        art_test::RunTool(ARTC_PATH, {"make", "dusk", "--name", "dusk", "--targets", "terminal,png"}, folder_.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("./dusk: is the art file dusk; choose another --name or --out"), std::string::npos)
        << result.err;
    EXPECT_EQ(Slurp(*this / "dusk"), art);
    EXPECT_TRUE(std::filesystem::exists(*this / "dusk.png"));

    const std::string page = Slurp(*this / "kit/page.html");
    // With the name "page" and the kit folder as output, the made page would land on the kit page
    // it is made from.
    result = art_test::RunTool(ARTC_PATH, {"make", "dusk", "--name", "page", "--targets", "web", "--out", "kit"},
                               folder_.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kit/page.html: is the web kit page " + (*this / "kit/page.html").string()),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Slurp(*this / "kit/page.html"), page);
}

// Any output that is any file the make reads (the art, a strip list's
// pages, the file on standard input), by any name, is refused before
// anything is written; the other targets are still made.
TEST_F(MakeCommand, NoOutputReplacesAnInput) {
    const std::string pageSource = Slurp(std::string(ART_PROGRAMS_DIR) + "/strip280/art/page1.txt");
    // A strip list that lacks the name and width of its second page. Each list case adds its own
    // output name there, so one page of the strip is also a file to be made.
    const std::string list = "title: dusk\nauthor: q\ngroup: g\ndate: 20260101\npage: first.txt 80\npage: ";
    struct Case {
        const char* what;
        std::string input;   // the file that must stay as it was
        std::string output;  // the output that is it
        std::string message;
        std::vector<std::string> args;
    };
    // clang-format off
    const Case cases[] = {
        {"a page named as the terminal program", "out/dusk", "dusk",
         "out/dusk: is the page file out/dusk of the strip list out/strip.txt", {"make", "out/strip.txt"}},
        {"a page named as the DOS program", "out/DUSK.COM", "DUSK.COM",
         "out/DUSK.COM: is the page file out/DUSK.COM of the strip list out/strip.txt", {"make", "out/strip.txt"}},
        {"a page named as the page", "out/dusk.html", "dusk.html",
         "out/dusk.html: is the page file out/dusk.html of the strip list out/strip.txt", {"make", "out/strip.txt"}},
        {"a page named as the picture", "out/dusk.png", "dusk.png",
         "out/dusk.png: is the page file out/dusk.png of the strip list out/strip.txt", {"make", "out/strip.txt"}},
        {"the file on standard input", "out/dusk", "dusk", "out/dusk: is the file on standard input",
         {"make", "-"}},
        {"a hard link to the art file", "art.bin", "dusk.png", "out/dusk.png: is the art file art.bin",
         {"make", "art.bin"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(*this / "out");
        std::filesystem::create_directories(*this / "out");
        // List cases have page text as their input. The others have a binary art file, read from
        // standard input or by name.
        const bool fromList = c.args[1] == "out/strip.txt";
        if (fromList) {
            Spit(*this / "out/first.txt", pageSource);
            Spit(*this / "out/strip.txt", list + c.output + " 80\n");
        }
        Spit(*this / c.input, fromList ? pageSource : art::ExportArtFile(Numbered(80, 25), {}, "x.bin"));
        // Two names for one file. Comparing paths would not notice it, so the check has to
        // recognise the file itself.
        if (c.input == "art.bin") std::filesystem::create_hard_link(*this / c.input, *this / "out" / c.output);
        const std::string before = Slurp(*this / c.input);
        std::vector<std::string> args = c.args;
        for (const char* more : {"--name", "dusk", "--out", "out"}) args.push_back(more);
        // Standard input from the output itself, as a shell's < gives it.
        std::string shell = "exec \"$0\"";
        for (const std::string& arg : args) shell += " '" + arg + "'";
        shell += " < out/dusk";
        // For standard input the command runs in a shell. The argument after the script becomes
        // $0, which is the path of artc, and the shell opens out/dusk for reading before artc
        // starts.
        const art_test::ToolResult result = c.args[1] == "-"
                                                ? art_test::RunTool("/bin/sh", {"-c", shell, ARTC_PATH}, folder_.Path())
                                                : art_test::RunTool(ARTC_PATH, args, folder_.Path());
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_NE(result.err.find(c.message + "; choose another --name or --out\n"), std::string::npos) << result.err;
        EXPECT_EQ(Slurp(*this / c.input), before);
        // Leaves out the refused output and the input itself, then expects the rest to be made.
        // DUSK.COM is not in the list because a build without the DOS kit does not make it.
        for (const char* made : {"dusk", "dusk.html", "dusk.png"}) {
            if (made == c.output || c.input == "out/" + std::string(made)) continue;
            EXPECT_TRUE(std::filesystem::exists(*this / "out" / made)) << made;
        }
        // Files are written under a temporary name starting with ".art-" and then renamed, so such
        // a name still in the folder would mean that a refused target was begun.
        for (const auto& entry : std::filesystem::directory_iterator(*this / "out"))
            EXPECT_NE(entry.path().filename().string().substr(0, 5), ".art-") << "a temporary is left";
    }
}

// Every output is checked against every kit, whichever targets are made:
// in three runs each output is a symlink to each kit once.
TEST_F(MakeCommand, NoOutputReplacesAnyKit) {
    // A line of text will do where the build has no DOS kit: the output is refused for being that
    // file, and what it contains does not matter.
    if (!HaveDosKit()) Spit(*this / "kit/KIT.COM", "a DOS kit\n");
    Spit(*this / "a.ans", "hello");
    const char* kits[] = {"terminal-kit", "KIT.COM", "page.html"};
    const char* words[] = {"the terminal kit program", "the DOS kit program", "the web kit page"};
    const char* outputs[] = {"dusk", "DUSK.COM", "dusk.html", "dusk.png"};
    std::map<std::string, std::string> before;
    for (const char* kit : kits) before[kit] = Slurp(*this / "kit" / kit);
    // Output o points to kit (o + turn) % 3. In turn 1 these are KIT.COM, page.html, terminal-kit
    // and KIT.COM again, so after three turns each output has met each kit.
    for (int turn = 0; turn < 3; ++turn) {
        std::filesystem::remove_all(*this / "out");
        std::filesystem::create_directories(*this / "out");
        for (int o = 0; o < 4; ++o)
            std::filesystem::create_symlink(*this / "kit" / kits[(o + turn) % 3], *this / "out" / outputs[o]);
        const Made made = Run({"make", "a.ans", "--name", "dusk", "--out", "out"});
        EXPECT_EQ(made.result.status, 1);
        for (int o = 0; o < 4; ++o) {
            const int k = (o + turn) % 3;
            EXPECT_NE(made.result.err.find("out/" + std::string(outputs[o]) + ": is " + words[k] + " " +
                                           (*this / "kit" / kits[k]).string() + "; choose another"),
                      std::string::npos)
                << made.result.err;
            // A replaced output would be a regular file. The link must still be there, and the
            // kits behind it are compared afterwards.
            EXPECT_TRUE(std::filesystem::is_symlink(*this / "out" / outputs[o]));
        }
        // Compared as a condition, so that a failure prints the kit's name and not the bytes of a
        // whole program.
        for (const char* kit : kits) EXPECT_TRUE(Slurp(*this / "kit" / kit) == before[kit]) << kit << " replaced";
    }
}

// A kit that is there but no regular file is said as what it is, not as a
// kit to install, and never waited for.
TEST_F(MakeCommand, AKitThatIsNoFileIsSaidAsWhatItIs) {
    Spit(*this / "a.ans", "hello");
    const std::string kit = (*this / "kit/terminal-kit").string();
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string kind;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(kit.c_str(), 0600), 0); }, "a FIFO"},
        {"a symlink to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", kit); }, "a character device"},
        {"a folder", [&] { std::filesystem::create_directory(kit); }, "a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the place for the next kind of file. For the symlink this removes the link and
        // leaves /dev/zero alone.
        std::filesystem::remove_all(kit);
        c.make();
        art_test::ToolResult result =
            art_test::RunTool(ARTC_PATH, {"make", "a.ans", "--name", "a", "--targets", "terminal", "--out", "out"},
                              folder_.Path(), "", -1, 10);
        EXPECT_EQ(result.status, 1);
        // The newline in front requires the message to start a line of its own, after the padding
        // lines for the one-row art.
        EXPECT_NE(
            result.err.find("\nout/a: the terminal kit program " + kit + " is " + c.kind + ", not a regular file\n"),
            std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("install"), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(*this / "out/a"));
    }
}

// Each step of replacing a file fails in turn (through the file layer's
// calls) while the terminal program is written: its destination keeps its
// bytes and mode, no temporary is left, and the page is still made.
TEST_F(MakeCommand, AFailedWriteLeavesItsDestinationAndTheOthersAreMade) {
    // The replaced calls are plain function pointers, so their lambdas can capture nothing and
    // reach the true calls and the counter through statics.
    static art::ReplaceCalls real;
    static int calls;
    real = art::ReplaceSteps();
    struct Step {
        const char* name;
        void (*fail)(art::ReplaceCalls&);
        std::string message;
    };
    // Each step fails for the terminal program, which is written first, and passes later calls on
    // to the real function, so the page that follows can be finished. Every failure sets errno,
    // since the message takes its reason from there.
    const Step steps[] = {
        {"making the temporary",
         [](art::ReplaceCalls& c) {
             c.makeTemporary = [](char* pattern, int flags) {
                 if (++calls > 1) return real.makeTemporary(pattern, flags);
                 errno = EDQUOT;
                 return -1;
             };
         },
         "cannot create a file in"},
        {"writing (a part, then a full disk)",
         [](art::ReplaceCalls& c) {
             c.write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
                 ++calls;
                 // Writes half and reports that, as a filling disk may. The writer has to go on
                 // with the rest, and that second call fails with ENOSPC.
                 if (calls == 1) return real.write(fd, bytes, count / 2);
                 if (calls > 2) return real.write(fd, bytes, count);
                 errno = ENOSPC;
                 return -1;
             };
         },
         "cannot write: No space left on device"},
        {"setting the mode",
         [](art::ReplaceCalls& c) {
             c.setMode = [](int fd, mode_t mode) {
                 if (++calls > 1) return real.setMode(fd, mode);
                 errno = EPERM;
                 return -1;
             };
         },
         "cannot set the permissions: Operation not permitted"},
        {"flushing to disk",
         [](art::ReplaceCalls& c) {
             c.flush = [](int fd) {
                 if (++calls > 1) return real.flush(fd);
                 errno = EIO;
                 return -1;
             };
         },
         "cannot write: Input/output error"},
        {"closing (a quota found late)",
         [](art::ReplaceCalls& c) {
             c.close = [](int fd) {
                 // The descriptor is really closed before the failure is reported, so none is left
                 // open. errno is set afterwards, because the real call could change it.
                 const int closed = real.close(fd);
                 if (++calls > 1) return closed;
                 errno = EDQUOT;
                 return -1;
             };
         },
         "cannot write: Disk quota exceeded"},
        {"renaming into place",
         [](art::ReplaceCalls& c) {
             c.rename = [](const char* from, const char* to) {
                 if (++calls > 1) return real.rename(from, to);
                 errno = EACCES;
                 return -1;
             };
         },
         "cannot put the finished file in place: Permission denied"},
    };
    Spit(*this / "a.ans", "hello");
    const std::string out = (*this / "out").string();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // An older program with mode 0755 stands at the destination, so the test can tell an
        // untouched file from one replaced or rewritten.
        Spit(*this / "out/dusk", "the old program\n");
        std::filesystem::permissions(*this / "out/dusk", std::filesystem::perms(0755));
        // The counter is reset for each step, so that the first call counted is again one for the
        // terminal program.
        calls = 0;
        step.fail(art::ReplaceSteps());
        testing::internal::CaptureStderr();
        // Called within this process, since the exchanged calls would not reach an artc started as
        // a program. Hence the full paths and the captured error output.
        const int status =
            art::MakeCommand({(*this / "a.ans").string(), "--name", "dusk", "--targets", "terminal,web", "--out", out});
        const std::string err = testing::internal::GetCapturedStderr();
        // The real calls are put back before anything is checked, because the checks and the next
        // step's preparation must not run with a failing one.
        art::ReplaceSteps() = real;
        EXPECT_EQ(status, 1);
        EXPECT_NE(err.find(out + "/dusk: " + step.message), std::string::npos) << err;
        EXPECT_EQ(Slurp(*this / "out/dusk"), "the old program\n");
        EXPECT_EQ(std::filesystem::status(*this / "out/dusk").permissions(), std::filesystem::perms(0755));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        // The folder may hold these two files and nothing else, which also rules out a temporary
        // file under any name.
        EXPECT_EQ(names, (std::vector<std::string>{"dusk", "dusk.html"}));
        // The end mark lies behind the program data, so finding it shows that the page was written
        // past that point.
        EXPECT_NE(Slurp(*this / "out/dusk.html").find(art::PageDataEnd), std::string::npos);
    }
}

// Import makes a single page of 80 x 25, so it cuts columns as well as rows, whereas artc make
// keeps the whole art. The cuts are reported with status 0 and become a refusal under --strict.
TEST_F(MakeCommand, ImportTakesArtOfAnyShape) {
    Spit(*this / "short.ans", "two\r\nrows");
    art_test::ToolResult result = art_test::RunTool(ARTC_PATH, {"import", "short.ans", "short.txt"}, folder_.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("rows 3 to 25 are padded with blanks"), std::string::npos) << result.err;
    EXPECT_TRUE(std::filesystem::exists(*this / "short.txt"));

    Spit(*this / "tall.bin", art::ExportArtFile(Numbered(160, 40), {}, "tall.bin"));
    // Rows 16 to 40 are the last 25 of 40, so 16 is the highest start. The 17 tried below is an
    // error in the command line with status 2.
    result = art_test::RunTool(ARTC_PATH, {"import", "--rows", "16", "tall.bin", "tall.txt"}, folder_.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("columns 81 to 160 are left out"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("rows 16 to 40 are kept, rows 1 to 15 left out"), std::string::npos) << result.err;
    result = art_test::RunTool(ARTC_PATH, {"import", "--strict", "tall.bin", "strict.txt"}, folder_.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(*this / "strict.txt"));
    result = art_test::RunTool(ARTC_PATH, {"import", "--rows", "17", "tall.bin", "bad.txt"}, folder_.Path());
    EXPECT_EQ(result.status, 2);
    EXPECT_FALSE(std::filesystem::exists(*this / "bad.txt"));

    Spit(*this / "wider.xb", art::ExportArtFile(Numbered(81, 25), {}, "wider.xb"));
    result = art_test::RunTool(ARTC_PATH, {"import", "wider.xb", "wider.txt"}, folder_.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    // The whole output is compared: 25 rows need no padding, and a single column left out is put
    // in the singular.
    EXPECT_EQ(result.err, "wider.xb: the art is 81 columns wide; column 81 is left out (a page is 80)\n");
}

}  // namespace
