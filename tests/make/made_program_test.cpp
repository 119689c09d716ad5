// Programs made by artc make from a table of art (short, tall with --rows,
// narrow, wide with a SAUCE width, .BIN with a width, .XB, a strip list, iCE
// colours, blink; tall art that scrolls: 80 x 100, 160 x 50, 26 rows, and
// 80 x 2,475, which the .COM refuses), each made to every target: the .COM
// file's screens on an emulated CPU, the terminal program's through a
// pseudo-terminal into a real terminal emulator at the views each key
// reaches, the page's data block, and the picture against artpng's of the
// same cells. And strip280's own art made again gives strip280.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "codepage/cp437.h"
#include "palette/vga_palette.h"
#include "programs/kit/kit_program.h"
#include "programs/strip280/page_records.h"
#include "programs/strip280/strip280.h"
#include "tests/art/art_fixture.h"
#include "tests/art/tool_run.h"
#include "tests/dos/com_runner.h"
#include "tests/terminal/pty_terminal.h"
#include "tests/terminal/vterm_screen.h"
#include "tools/formats/format_detection.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_writer.h"
#include "tools/make/kit_image.h"
#include "tools/make/page_data.h"
#include "tools/pages/strip_compose.h"
#include "tools/pages/strip_list.h"

namespace {

using art::Cell;
using art::CellGrid;
using art_test::Slurp;
using art_test::Spit;

constexpr const char* FrameEnd = "\x1b[?2026l";
constexpr std::uint8_t Blink = 0x80;

// Cells that tell row and column apart, in every colour; with bit 7 on every
// fifth cell where asked (blink, or a bright background with iCE colours).
CellGrid Pattern(int width, int height, int seed, bool bit7) {
    CellGrid grid(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            std::uint8_t attribute = static_cast<std::uint8_t>((row * 5 + column + seed) % 0x80);
            if (bit7 && (row + column) % 5 == 0) attribute |= Blink;
            grid.At(row, column) =
                Cell{static_cast<std::uint8_t>(0x20 + (row * 7 + column * 3 + seed) % 0xDF), attribute};
        }
    return grid;
}

// The art a program shows: rows from `first` (0-based) to the end, at least
// 80 columns and 25 rows, blanks past the art.
CellGrid Shown(const CellGrid& art, int first) {
    CellGrid shown(std::max(art.width, 80), std::max(art.height - first, 25));
    for (int row = 0; first + row < art.height; ++row)
        for (int column = 0; column < art.width; ++column) shown.At(row, column) = art.At(first + row, column);
    return shown;
}

std::string BinWithFlags(const CellGrid& cells, std::uint8_t flags) {
    std::string out;
    for (const Cell& cell : cells.cells) {
        out.push_back(static_cast<char>(cell.character));
        out.push_back(static_cast<char>(cell.attribute));
    }
    art::SauceRecord sauce;
    sauce.dataType = art::SauceBinaryText;
    sauce.fileType = static_cast<std::uint8_t>(cells.width / 2);
    sauce.flags = flags;
    art::AppendSauce(out, sauce);
    return out;
}

std::string XBinWithOwnPalette(const CellGrid& cells) {
    std::string file = art::ExportXBin(cells, {});
    file[10] = static_cast<char>(file[10] | 0x01);
    std::string palette;
    for (int i = 0; i < 48; ++i) palette.push_back(static_cast<char>(i));  // no VGA palette
    file.insert(11, palette);
    return file;
}

struct ArtCase {
    const char* name;
    std::string file;
    std::string bytes;  // empty: the file is given by path
    std::vector<std::string> options;
    CellGrid strip;  // what the program shows
    int panStep = 1;
    bool ice = false;
    std::string said;         // a line on standard error
    bool comRefused = false;  // past the .COM's capacity
};

std::vector<ArtCase> Cases() {
    std::vector<ArtCase> cases;
    const CellGrid short80 = Pattern(80, 2, 1, false);
    cases.push_back({"short",
                     "short.ans",
                     art::ExportArtFile(short80, {"Short", "Someone", "", "20260101"}, "x.ans"),
                     {},
                     Shown(short80, 0),
                     1,
                     false,
                     "rows 3 to 25 are padded with blanks"});
    const CellGrid tall = Pattern(80, 40, 2, false);
    cases.push_back({"tall",
                     "tall.bin",
                     art::ExportArtFile(tall, {}, "x.bin"),
                     {"--rows", "10"},
                     Shown(tall, 9),
                     1,
                     false,
                     "rows 10 to 40 are kept, rows 1 to 9 left out"});
    const CellGrid narrow = Pattern(40, 25, 3, false);
    cases.push_back({"narrow",
                     "narrow.ans",
                     art::ExportArtFile(narrow, {}, "x.ans"),
                     {},
                     Shown(narrow, 0),
                     1,
                     false,
                     "columns 41 to 80 are padded with blanks"});
    const CellGrid wide = Pattern(200, 25, 4, false);
    cases.push_back(
        {"wide", "wide.ans", art::ExportArtFile(wide, {}, "x.ans"), {"--pan-step", "7"}, Shown(wide, 0), 7, false, ""});
    const CellGrid bin = Pattern(160, 25, 5, false);
    cases.push_back({"bin", "wide.bin", art::ExportArtFile(bin, {}, "x.bin"), {}, Shown(bin, 0), 1, false, ""});
    const CellGrid xbin = Pattern(120, 30, 6, false);
    cases.push_back({"xb",
                     "art.xb",
                     XBinWithOwnPalette(xbin),
                     {"--rows", "6"},
                     Shown(xbin, 5),
                     1,
                     false,
                     "own palette is replaced by the VGA palette"});
    const art::Strip list = art::LoadStrip(ART_PROGRAMS_DIR "/strip240/art/strip.txt");
    cases.push_back(
        {"list", ART_PROGRAMS_DIR "/strip240/art/strip.txt", "", {}, art::ComposeStrip(list), 1, false, ""});
    const CellGrid ice = Pattern(80, 25, 7, true);
    cases.push_back({"ice",
                     "ice.bin",
                     BinWithFlags(ice, art::SauceIceColours | art::SauceLetterSpacing8),
                     {},
                     Shown(ice, 0),
                     1,
                     true,
                     ""});
    const CellGrid blink = Pattern(100, 25, 8, true);
    cases.push_back({"blink", "blink.ans", art::ExportArtFile(blink, {}, "x.ans"), {}, Shown(blink, 0), 1, false, ""});
    // Tall art, as the art archives have it: every row kept, no option.
    const CellGrid tall100 = Pattern(80, 100, 9, false);
    cases.push_back({"tall100",
                     "tall100.ans",
                     art::ExportArtFile(tall100, {"Tall", "Someone", "", "20260101"}, "x.ans"),
                     {},
                     Shown(tall100, 0),
                     1,
                     false,
                     ""});
    const CellGrid both = Pattern(160, 50, 10, true);  // the .COM's 8,000 cells, both ways
    cases.push_back(
        {"both", "both.xb", art::ExportArtFile(both, {}, "x.xb"), {"--pan-step", "3"}, Shown(both, 0), 3, false, ""});
    const CellGrid rows26 = Pattern(80, 26, 11, false);
    cases.push_back(
        {"rows26", "rows26.bin", art::ExportArtFile(rows26, {}, "x.bin"), {}, Shown(rows26, 0), 1, false, ""});
    const CellGrid huge = Pattern(80, 2475, 12, false);  // the terminal's and the page's 198,000 cells
    cases.push_back({"huge",
                     "huge.bin",
                     art::ExportArtFile(huge, {}, "x.bin"),
                     {},
                     Shown(huge, 0),
                     1,
                     false,
                     "HUGE.COM: the art is 80 x 2,475 (198,000 cells in 99 pages of 80 x 25); this program holds at "
                     "most 8,000 cells",
                     true});
    return cases;
}

int OffsetAfter(int presses, int step, int highest) { return std::min(presses * step, highest); }

// A view of the art: its top row and leftmost column.
struct View {
    int row = 0, column = 0;
    bool operator==(const View&) const = default;
};

// The keys a made program scrolls and pans with, as the PC's keyboard and a
// terminal give them, and what each does.
enum class Move { Left, Right, Up, Down, PageUp, PageDown, Home, End };
struct MoveKey {
    const char* name;
    std::uint16_t code;
    const char* typed;
    Move move;
};
constexpr MoveKey Down{"Down", scenario::key::Down, "\x1b[B", Move::Down};
constexpr MoveKey Up{"Up", scenario::key::Up, "\x1b[A", Move::Up};
constexpr MoveKey PageDown{"PgDn", scenario::key::PageDown, "\x1b[6~", Move::PageDown};
constexpr MoveKey PageUp{"PgUp", scenario::key::PageUp, "\x1b[5~", Move::PageUp};
constexpr MoveKey Home{"Home", scenario::key::Home, "\x1b[H", Move::Home};
constexpr MoveKey End{"End", scenario::key::End, "\x1b[F", Move::End};
constexpr MoveKey Right{"Right", scenario::key::Right, "\x1b[C", Move::Right};
constexpr MoveKey Left{"Left", scenario::key::Left, "\x1b[D", Move::Left};
constexpr MoveKey LetterQ{"Q", scenario::key::CapitalQ, "Q", Move::PageDown};
constexpr MoveKey LetterH{"H", scenario::key::CapitalH, "H", Move::Up};

// Where a key leaves the view of art with these highest offsets, as the
// README says: the rows move only on art taller than the screen.
View After(const MoveKey& key, View view, int highestRow, int highestColumn, int step) {
    const auto clamp = [](int value, int highest) { return std::clamp(value, 0, highest); };
    switch (key.move) {
        case Move::Left: view.column = clamp(view.column - step, highestColumn); return view;
        case Move::Right: view.column = clamp(view.column + step, highestColumn); return view;
        default: break;
    }
    if (highestRow == 0) return view;
    switch (key.move) {
        case Move::Up: view.row = clamp(view.row - 1, highestRow); break;
        case Move::Down: view.row = clamp(view.row + 1, highestRow); break;
        case Move::PageUp: view.row = clamp(view.row - 25, highestRow); break;
        case Move::PageDown: view.row = clamp(view.row + 25, highestRow); break;
        case Move::Home: view = {0, 0}; break;
        case Move::End: view = {highestRow, highestColumn}; break;
        default: break;
    }
    return view;
}

// The keys every made program is walked with, one at a time.
const std::vector<MoveKey> Walk = {Down, Down, LetterQ, PageDown, Right, End, Up, LetterH, PageUp, Left, Home};

std::vector<std::uint8_t> ViewBytes(const CellGrid& strip, View at) {
    const CellGrid view = art::ViewOfArt(strip, at.row, at.column);
    std::vector<std::uint8_t> bytes;
    for (const Cell& cell : view.cells) {
        bytes.push_back(cell.character);
        bytes.push_back(cell.attribute);
    }
    return bytes;
}

std::string FirstDifference(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& seen) {
    for (std::size_t at = 0; at + 1 < expected.size(); at += 2)
        if (expected[at] != seen[at] || expected[at + 1] != seen[at + 1])
            return "row " + std::to_string(at / 160) + ", column " + std::to_string(at % 160 / 2);
    return "none";
}

class MadePrograms : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new art_test::TempFolder("made-programs");
        const auto kit = folder_->Path() / "kit";
        std::filesystem::create_directories(kit);
        for (const char* name : {"terminal-kit", "KIT.COM"})
            std::filesystem::copy_file(std::filesystem::path(STRIP_BUILD_KIT_DIR) / name, kit / name);
        art::KitProgram empty;
        empty.name = "KIT";
        empty.pageColumns = {80};
        empty.pageRecords.assign(viewer::PageRecordBytes, 0);
        // The page's block has the terminal kit's capacity, as the browser's kit has.
        const std::string terminalKit = Slurp(kit / "terminal-kit");
        const art::KitCapacity capacity =
            art::FindKitBlock(std::vector<std::uint8_t>(terminalKit.begin(), terminalKit.end()), "terminal-kit")
                .capacity;
        Spit(kit / "page.html", "<!doctype html>\n" + art::PageDataBlock(empty, capacity) + "\n");
        ::setenv("ARTC_KIT_DIR", kit.c_str(), 1);
    }
    static void TearDownTestSuite() {
        ::unsetenv("ARTC_KIT_DIR");
        delete folder_;
    }
    static std::filesystem::path Folder() { return folder_->Path(); }

    static art_test::ToolResult Make(const ArtCase& c) {
        if (!c.bytes.empty()) Spit(Folder() / c.file, c.bytes);
        std::vector<std::string> args = {"make", c.file, "--name", c.name, "--out", "out"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        return art_test::RunTool(ARTC_PATH, args, Folder());
    }

    static art_test::TempFolder* folder_;
};

art_test::TempFolder* MadePrograms::folder_ = nullptr;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

art::KitProgram BlockOfFile(const std::filesystem::path& file) {
    const std::string bytes = Slurp(file);
    const std::vector<std::uint8_t> image(bytes.begin(), bytes.end());
    const art::FoundKitBlock found = art::FindKitBlock(image, file.string());
    const std::vector<std::uint8_t> block(image.begin() + static_cast<std::ptrdiff_t>(found.offset), image.end());
    return art::DecodeKitBlock(block, file.string());
}

using art_test::ExpectSameProgram;

// What the terminal shows, against the cells: glyph, colours and blink.
// With iCE colours a cell's bit 7 is a bright background (the program turns
// the adapter's blink off, and the terminal host follows it). A blank shows
// no foreground (nor blink), which the terminal may leave as it was.
void ExpectTerminalShows(const VtermScreen& screen, const CellGrid& view, bool ice) {
    int wrong = 0;
    for (int row = 0; row < 25 && wrong < 3; ++row)
        for (int column = 0; column < 80 && wrong < 3; ++column) {
            const Cell cell = view.At(row, column);
            const SeenCell seen = screen.Cell(row, column);
            const char32_t glyph = codepage::Cp437ToUnicode(cell.character);
            const bool bit7 = cell.attribute & Blink;
            const bool blank = glyph == U' ' || glyph == U'\u00A0';
            const int background = ice ? cell.attribute >> 4 : (cell.attribute >> 4) & 7;
            const bool blinks = bit7 && !ice;
            const bool same = (seen.character == glyph || (seen.character == 0 && blank)) &&
                              (blank || seen.foreground == palette::Vga[cell.attribute & 15]) &&
                              seen.background == palette::Vga[background] && (blank || seen.blink == blinks);
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "row " << row << ", column " << column << ": cell " << int(cell.character) << "/"
                              << int(cell.attribute) << ", seen U+" << std::hex << unsigned(seen.character) << " fg "
                              << seen.foreground << " bg " << seen.background << " blink " << seen.blink;
            }
        }
}

TEST_F(MadePrograms, EachArtMadeToEveryTargetShowsItsCells) {
    for (const ArtCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const art_test::ToolResult made = Make(c);
        ASSERT_EQ(made.status, c.comRefused ? 1 : 0) << made.err;
        if (!c.said.empty()) {
            EXPECT_NE(made.err.find(c.said), std::string::npos) << made.err;
        }
        const auto out = Folder() / "out";
        const int highest = c.strip.width - 80;
        const int highestRow = c.strip.height - 25;

        // The block: a grid of pages of 80 x 25, the whole art in view; the same in every target.
        const art::KitProgram program = BlockOfFile(out / c.name);
        EXPECT_EQ(program.maxViewOffset, highest);
        EXPECT_EQ(program.StripWidth(), c.strip.width);
        EXPECT_EQ(program.rows, c.strip.height);
        EXPECT_EQ(program.panStep, c.panStep);
        EXPECT_EQ(program.iceColours, c.ice);
        EXPECT_EQ(program.pageColumns.size(), static_cast<std::size_t>((c.strip.width + 79) / 80));
        EXPECT_EQ(program.pagesDown, (c.strip.height + 24) / 25);
        const std::vector<std::uint8_t> pageBlock =
            art::PageBlockBytes(Slurp(out / (std::string(c.name) + ".html")), c.name);
        ExpectSameProgram(art::DecodeKitBlock(pageBlock, c.name), program);

        // The views each key of the walk reaches, from the start.
        std::vector<View> views = {View{}};
        for (const MoveKey& key : Walk) views.push_back(After(key, views.back(), highestRow, highest, c.panStep));

        // The DOS program on an emulated CPU, at several offsets and every view of the walk, and its exit screen:
        // its file the kit's code and block header and the records the art uses.
        const auto comFile = out / (Upper(c.name) + ".COM");
        if (c.comRefused) {
            EXPECT_FALSE(std::filesystem::exists(comFile));
        } else {
            ExpectSameProgram(BlockOfFile(comFile), program);
            const std::vector<std::uint8_t> com = dostest::ReadComFile(comFile.string());
            const std::string kit = Slurp(std::filesystem::path(STRIP_BUILD_KIT_DIR) / "KIT.COM");
            const art::FoundKitBlock found =
                art::FindKitBlock(std::vector<std::uint8_t>(kit.begin(), kit.end()), "KIT.COM");
            EXPECT_EQ(com.size(), found.offset + kit::UsedBlockBytes(found.capacity.maxPages, program.PageCount()));
            for (int presses : {0, 1, (highest / c.panStep) / 2, highest / c.panStep + 1, highest / c.panStep + 3}) {
                const View view{0, OffsetAfter(presses, c.panStep, highest)};
                const scenario::Outcome outcome =
                    scenario::Run({}, scenario::OneByOne(scenario::key::Right, presses), dostest::ComRunner(com));
                const std::vector<std::uint8_t> seen(outcome.colourText.begin(), outcome.colourText.begin() + 4000);
                EXPECT_EQ(seen, ViewBytes(c.strip, view)) << "offset " << view.column << ", first difference "
                                                          << FirstDifference(ViewBytes(c.strip, view), seen);
            }
            if (highestRow > 0) {
                scenario::Script script;
                for (std::size_t step = 0; step < Walk.size(); ++step) {
                    script.push_back(scenario::Keys({Walk[step].code}));
                    // Down, the letter of PgDn, End, the letter of Up and Home: each a run from the start.
                    if (step != 0 && step != 2 && step != 5 && step != 7 && step != Walk.size() - 1) continue;
                    const scenario::Outcome outcome = scenario::Run({}, script, dostest::ComRunner(com));
                    const std::vector<std::uint8_t> seen(outcome.colourText.begin(), outcome.colourText.begin() + 4000);
                    const View view = views[step + 1];
                    EXPECT_EQ(seen, ViewBytes(c.strip, view))
                        << "after " << Walk[step].name << ": row " << view.row << ", column " << view.column
                        << ", first difference " << FirstDifference(ViewBytes(c.strip, view), seen);
                }
            }
            const scenario::Outcome ended =
                scenario::Run({}, {scenario::Keys({scenario::key::Esc})}, dostest::ComRunner(com));
            EXPECT_EQ(ended.exitCode, 0);
            for (std::size_t i = 0; i < program.credit.size(); ++i)
                EXPECT_EQ(ended.ColourCell(0, static_cast<int>(i)),
                          (0x08 << 8) | static_cast<std::uint8_t>(program.credit[i]));
        }

        // The terminal program in a pseudo-terminal: at the start, at the right end, and on tall art at every
        // view of the walk from the start.
        const std::string terminalProgram = (out / c.name).string();
        PtyTerminal terminal(80, 25, XtermAnswers(), {{"STRIP_COLOUR", "24bit"}, {"TERM", "xterm-256color"}}, [&] {
            ::execl(terminalProgram.c_str(), terminalProgram.c_str(), nullptr);
            return 127;
        });
        ASSERT_TRUE(terminal.ReadUntil(FrameEnd));
        {
            VtermScreen screen(80, 25);
            screen.Feed(terminal.Output());
            ExpectTerminalShows(screen, art::ViewOfArt(c.strip, 0, 0), c.ice);
        }
        // One key typed; its frame read when it changes the screen.
        View now;
        const auto type = [&](const MoveKey& key, View next) {
            const std::size_t before = terminal.Output().size();
            terminal.Type(key.typed);
            if (art::ViewOfArt(c.strip, next.row, next.column) == art::ViewOfArt(c.strip, now.row, now.column))
                terminal.ReadUntil("never", 50, before);
            else
                EXPECT_TRUE(terminal.ReadUntil(FrameEnd, 10000, before))
                    << key.name << " to row " << next.row << ", column " << next.column;
            now = next;
        };
        while (now.column < highest) type(Right, After(Right, now, highestRow, highest, c.panStep));
        {
            VtermScreen screen(80, 25);
            screen.Feed(terminal.Output());
            ExpectTerminalShows(screen, art::ViewOfArt(c.strip, 0, highest), c.ice);
        }
        // Art of 25 rows: Home does nothing; else it goes back to the start for the walk.
        type(Home, After(Home, now, highestRow, highest, c.panStep));
        for (std::size_t step = 0; highestRow > 0 && step < Walk.size(); ++step) {
            type(Walk[step], views[step + 1]);
            VtermScreen screen(80, 25);
            screen.Feed(terminal.Output());
            SCOPED_TRACE(std::string("after ") + Walk[step].name);
            ExpectTerminalShows(screen, art::ViewOfArt(c.strip, now.row, now.column), c.ice);
        }
        terminal.Type("\x1b");
        const int status = terminal.WaitForExit();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        // The picture: artpng's of the same cells, the whole art, eight dots, no stretch.
        Spit(Folder() / "expected.bin",
             BinWithFlags(c.strip, static_cast<std::uint8_t>(c.ice ? art::SauceIceColours : 0)));
        const art_test::ToolResult picture = art_test::RunTool(
            ARTPNG_PATH, {"--letter-spacing", "8", "--no-aspect", "art", "expected.bin", "expected.png"}, Folder());
        ASSERT_EQ(picture.status, 0) << picture.err;
        EXPECT_TRUE(Slurp(out / (std::string(c.name) + ".png")) == Slurp(Folder() / "expected.png"));
    }
}

// strip280's own art, exported and made again with its credit line: the
// same screens as strip280 at every offset it reaches, and column 279 in
// view at offset 200.
TEST_F(MadePrograms, Strip280MadeAgainGivesItsScreensAndItsLastColumn) {
    ASSERT_EQ(
        art_test::RunTool(ARTC_PATH, {"export-strip", ART_PROGRAMS_DIR "/strip280/art/strip.txt", "s280.xb"}, Folder())
            .status,
        0);
    const std::string credit(reinterpret_cast<const char*>(Strip280Config.creditLine + 1),
                             Strip280Config.creditLine[0]);
    const art_test::ToolResult made = art_test::RunTool(
        ARTC_PATH, {"make", "s280.xb", "--name", "again", "--credit", credit, "--out", "out"}, Folder());
    ASSERT_EQ(made.status, 0) << made.err;
    const art::KitProgram program = BlockOfFile(Folder() / "out/AGAIN.COM");
    EXPECT_EQ(program.pageColumns, (std::vector<std::uint8_t>{80, 80, 80, 40}));
    EXPECT_EQ(program.maxViewOffset, 200);
    EXPECT_EQ(program.credit, credit);

    // Every offset natively, with the made block in a kit's storage.
    const std::vector<std::uint8_t> block =
        art::EncodeKitBlock(program, {kit::Storage.maxPages, kit::Storage.maxCells}, "again");
    std::copy(block.begin(), block.end(), kit::Storage.block);
    const viewer::ViewerConfig again = kit::ConfigFromBlock(kit::Storage);
    for (int presses = 0; presses <= 201; ++presses) {
        const scenario::Script script = scenario::OneByOne(scenario::key::Right, presses);
        const scenario::Outcome seen = scenario::Run({}, script, scenario::ArtRunner(again));
        if (presses <= 199) {
            const scenario::Outcome shipped = scenario::Run({}, script, scenario::NativeRunner(Strip280Config));
            ASSERT_EQ(seen.colourText, shipped.colourText) << "offset " << presses;
        } else {
            const scenario::Outcome at199 = scenario::Run({}, scenario::OneByOne(scenario::key::Right, 199),
                                                          scenario::NativeRunner(Strip280Config));
            for (int row = 0; row < 25; ++row) {
                // The view at 200: strip columns 200 to 279, the last one strip280 never shows.
                EXPECT_EQ(seen.ColourCell(row, 78), at199.ColourCell(row, 79));
                EXPECT_EQ(seen.ColourCell(row, 79) & 0xFF, Strip280PageRecords[3 * 4006 + 6 + row * 160 + 2 * 39]);
            }
        }
    }
    // The .COM at the ends, and its exit screen is strip280's.
    const std::vector<std::uint8_t> com = dostest::ReadComFile((Folder() / "out/AGAIN.COM").string());
    for (int presses : {0, 199, 200}) {
        const scenario::Script script = scenario::OneByOne(scenario::key::Right, presses);
        EXPECT_EQ(scenario::Run({}, script, dostest::ComRunner(com)).colourText,
                  scenario::Run({}, script, scenario::ArtRunner(again)).colourText);
    }
    const scenario::Script leave = {scenario::Keys({scenario::key::Esc})};
    EXPECT_EQ(scenario::Run({}, leave, dostest::ComRunner(com)).colourText,
              scenario::Run({}, leave, scenario::NativeRunner(Strip280Config)).colourText);
}

}  // namespace
