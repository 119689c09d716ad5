// The tools against strange files and command lines, run as a user would
// run them. Each case: the files it starts with, the command, the status and
// the first line of standard error; a failing run must leave every file as
// it was and no new file behind.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/stat.h>

#include <functional>
#include <map>

#include "tool_run.h"
#include "tools/common/art_error.h"
#include "tools/common/file_io.h"
#include "tools/formats/ans_writer.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/page_writer.h"

namespace {

using namespace art_test;
namespace fs = std::filesystem;

// Runs the built artc and artpng as separate processes in temporary folders and judges them by
// exit status, output text and the files left behind. One test walks the HostileCases table, whose
// bytes come from the small builders above it. The Destination tests start from a folder holding
// good.ans and try different outputs; one of them calls the library's path walk directly. The
// CommandLine tests pin usage, help and terminal handling. The namespace-scope objects are
// initialised from top to bottom and later ones read earlier ones, so their order must stay.
const std::string ProgramsDir = ART_PROGRAMS_DIR;
const std::string Page1 = ProgramsDir + "/strip280/art/page1.txt";

// Builds a valid .ANS through the library itself, so its content follows page1.txt. HostileCases
// calls this while the program is still being initialised: if the page no longer parses, the
// exception ends the program before any test runs.
std::string GoodAns() {
    const art::PageSource page = art::ParsePageSource(Slurp(Page1), Page1);
    return art::ExportAns(page.cells, page.info);
}

// Lays out a 128-byte SAUCE record by hand: 7 + 83 bytes of text fields, 6 of file size and types,
// 4 of width and height, 6 zero bytes, then a 22-byte font name field. Width and height must be
// from 0 to 65535, since each keeps only two bytes. The callers put 1Ah before the record, the
// end-of-file mark that parts it from the art.
std::string Sauce(int width, int height) {
    std::string record = "SAUCE00" + std::string(83, ' ');
    // The length is given because the literal holds zero bytes: without it the string would stop
    // after the first 01 and every later field would move.
    record += std::string("\x01\x00\x00\x00\x01\x01", 6);  // FileSize 1, character data, ANSi
    // Low byte first: 8000 is 1F40h and goes in as 40 1F, while 65535 gives FF FF.
    record += {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8), static_cast<char>(height & 0xFF),
               static_cast<char>(height >> 8)};
    record += std::string(6, '\0') + "IBM VGA" + std::string(15, '\0');
    return record;
}

// In the case of 21,476 moves down each piece is 9 bytes, so the expected refusal at byte 193284
// (21,476 x 9) falls on the x after the moves. The moves add up to 2,147,600,000 rows, more than a
// 32-bit int holds.
std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// 8 MiB of one sequence after `head`, then `tail` (a SAUCE record).
std::string Storm(const std::string& head, const std::string& piece, const std::string& tail = "") {
    // The division rounds down, so the result never passes 8 MiB and the tools refuse it for its
    // content, not its size. With the 9-byte head and 3-byte piece of the ED case, 2,796,199
    // pieces give 8,388,606 bytes, two under the limit. The piece must not be empty, and head and
    // tail together must fit in 8 MiB, or the unsigned subtraction wraps.
    return head + Repeated(piece, static_cast<int>(((8u << 20) - head.size() - tail.size()) / piece.size())) + tail;
}

// The program's page with one more legend line that tries to steer the terminal.
std::string PageWithTitleEscape() {
    std::string text = Slurp(Page1);
    // Adding 8 steps over "legend:" and its newline, so this finds the end of the first entry
    // below the heading. The insertion goes in front of that newline and lengthens the entry,
    // which is why the expected message quotes 'black' followed by the escapes.
    const std::size_t end = text.find('\n', text.find("legend:\n") + 8);
    return text.insert(end, "\x1b]0;pwned\x07\x1b[2J");
}

// One row of the table. The test turns tool into a built path, and args run inside the temporary
// folder, so plain file names in them refer to files. Expected picture sizes follow from cells of
// 8 x 16 pixels: 80 columns by 10,000 rows is 640 x 160,000. The fields with defaults stand last
// so that a row may end early; a new optional field belongs there too.
struct Hostile {
    const char* what;
    std::map<std::string, std::string> files;
    const char* tool;  // "artc" or "artpng"
    std::vector<std::string> args;
    int status;
    std::string message;     // the first line of standard error
    std::string input = "";  // standard input
    // The rows built with Storm lower this to 10, so reading time that grows too fast with the
    // input shows up as a failure.
    unsigned guard = 60;     // seconds before the run is ended as hung
    // Named pipes made in the folder before the run. Opening one for reading normally blocks until
    // a writer appears, and none does here, so a tool that did so would hang until the guard ends
    // it.
    std::vector<std::string> fifos = {};
};

// Read once at start-up, so it must stand below Page1 and above HostileCases, which copies it.
const std::string GoodPage = Slurp(Page1);

// 8 MiB of one sequence and then one that is refused: the refusal names its
// byte offset, so the reader went through all the storm first.
std::pair<std::string, std::string> StormThenRefusal(const std::string& name, const std::string& piece) {
    // These 4 bytes end the file, so the refusal's offset is the file size less 4. For the colours
    // the piece is 32 bytes: 262,143 of them after the one-byte head put the refused sequence at
    // byte 8388577. A reader that stopped earlier, or lost count on the way, would name another
    // offset.
    const std::string refused = "\x1b[5n";
    const std::string file = Storm("x", piece, refused);
    return {file, name + ": byte " + std::to_string(file.size() - refused.size()) +
                      ": ESC[5n: an unsupported sequence, which art cannot carry"};
}
const auto ColourStorm = StormThenRefusal("colours.ans", "\x1b[38;5;196;48;2;1;2;3m\x1b[1;9;9;9t");
// Each piece closes its music with 0Eh. Without that byte the music would swallow what follows and
// be refused at its start, as in the case of music that never ends.
const auto MusicStorm = StormThenRefusal("music.ans", "\x1b[MT120CDE\x0e\x1b[?1049h\x1b[?33h");

// clang-format off
const Hostile HostileCases[] = {
    {"SAUCE claims 65535 x 65535 cells (import)", {{"big.ans", "x\x1a" + Sauce(65535, 65535)}}, "artc", {"import", "big.ans", "page.txt"},
     1, "big.ans: the SAUCE record gives 65,535 x 65,535 cells; the limit is 8,000 columns"},
    {"SAUCE claims 65535 x 65535 cells (picture)", {{"big.ans", "x\x1a" + Sauce(65535, 65535)}}, "artpng", {"art", "big.ans", "big.png"},
     1, "big.ans: the SAUCE record gives 65,535 x 65,535 cells; the limit is 8,000 columns"},
    {"SAUCE claims 80 x 60000 rows", {{"tall.ans", "x\x1a" + Sauce(80, 60000)}}, "artpng", {"art", "tall.ans", "tall.png"},
     1, "tall.ans: the SAUCE record gives 80 x 60,000 cells; the limit is 20,000 rows"},
    {"cursor sent to row 10000", {{"far.ans", "\x1b[10000;1Hx"}}, "artpng", {"art", "far.ans", "far.png"},
     1, "far.ans: the picture would be 640 x 160,000 pixels; the limit is 33,554,432 pixels"},
    {"cursor sent to row 10000 (import --strict)", {{"far.ans", "\x1b[10000;1Hx"}}, "artc", {"import", "--strict", "far.ans", "page.txt"},
     1, "far.ans: the art is 10000 rows tall; rows 1 to 25 are kept, rows 26 to 10000 left out (--rows chooses the first)"},
    {"21,476 moves of 100,000 rows down", {{"down.ans", Repeated("\x1b[100000B", 21476) + "x"}}, "artc", {"import", "down.ans", "page.txt"},
     1, "down.ans: byte 193284: the art runs past row 20,000, the limit for 80-column art"},
    {"8 MiB of ED below row 20,000", {{"storm.ans", Storm("\x1b[20000Hx", "\x1b[J")}}, "artpng", {"art", "storm.ans", "storm.png"},
     1, "storm.ans: the picture would be 640 x 320,000 pixels; the limit is 33,554,432 pixels", "", 10},
    {"8 MiB of EL on 8,000 columns (import --strict)", {{"storm.ans", Storm("", "\x1b[K", "\x1a" + Sauce(8000, 524))}}, "artc", {"import", "--strict", "storm.ans", "page.txt"},
     1, "storm.ans: the art is 8000 columns wide; columns 81 to 8000 are left out (a page is 80)", "", 10},
    {"8 MiB of EL 0, 1 and 2 in two colours around a far character (import --strict)",
     {{"storm.ans", Storm("", "\x1b[1;8000Hx\x1b[41m\x1b[1K\x1b[H\x1b[42m\x1b[K\x1b[2K", "\x1a" + Sauce(8000, 524))}}, "artc",
     {"import", "--strict", "storm.ans", "page.txt"}, 1,
     "storm.ans: the art is 8000 columns wide; columns 81 to 8000 are left out (a page is 80)", "", 10},
    {"8 MiB of 256 and 24-bit colours", {{"colours.ans", ColourStorm.first}}, "artc", {"import", "colours.ans", "page.txt"},
     1, ColourStorm.second, "", 10},
    {"8 MiB of ANSI music, modes and iCE switches", {{"music.ans", MusicStorm.first}}, "artpng", {"art", "music.ans", "music.png"},
     1, MusicStorm.second, "", 10},
    {"ANSI music that never ends", {{"music.ans", Storm("\x1b[M", "T120CDE")}}, "artc", {"make", "music.ans", "--name", "m"},
     1, "music.ans: byte 0: ESC[MT120CDET120CDET120CDET120CDET1...: ANSI music with no end (no 0Eh follows it)", "", 10},
    {"8 MiB of full rows and CR LF: two rows each", {{"rows.ans", Storm("", std::string(80, 'x') + "\r\n")}}, "artc",
     {"import", "rows.ans", "page.txt"}, 1, "rows.ans: byte 820000: the art runs past row 20,000, the limit for 80-column art", "", 10},
    {"a file of 8 MiB and a byte", {{"huge.ans", std::string((8u << 20) + 1, 'x')}}, "artc", {"import", "huge.ans", "page.txt"},
     1, "huge.ans: the file is 8,388,609 bytes; the limit for such files is 8,388,608"},
    {"a page source of a MiB of line ends", {{"page.txt", std::string((1u << 20) + 1, '\n')}}, "artpng", {"page", "page.txt", "page.png"},
     1, "page.txt: the file is 1,048,577 bytes; the limit for such files is 1,048,576"},
    {"standard input past 8 MiB", {}, "artc", {"import", "-", "page.txt"}, 1,
     "standard input: the file is larger than 8,388,608 bytes, the limit for such files", std::string(9u << 20, 'x')},
    {"a directory as input", {}, "artc", {"import", ".", "page.txt"}, 1, ".: is a directory, not a regular file"},
    {"a missing input", {}, "artpng", {"art", "gone.ans", "gone.png"}, 1, "gone.ans: cannot open: No such file or directory"},
    {"an empty picture", {{"reset.ans", "\x1b[0m"}}, "artpng", {"art", "reset.ans", "reset.png"},
     1, "reset.ans: the art is 80 x 0 cells: there is nothing to draw"},
    {"a legend line that would retitle and clear the terminal", {{"page.txt", PageWithTitleEscape()}}, "artc",
     {"export-page", "page.txt", "page.ans"}, 1,
     "page.txt:32:19: unknown colour 'black\\x1b]0;pwned\\x07\\x1b[2J'"},
    {"a file name with control characters", {}, "artpng", {"page", "a\x1b[2Jb.txt", "x.png"}, 1,
     "a\\x1b[2Jb.txt: cannot open: No such file or directory"},
    {"a page source with CR LF line ends", {{"page.txt", "title: x\r\n"}}, "artc", {"export-page", "page.txt", "page.bin"}, 1,
     "page.txt:1:9: carriage return: the file must have plain LF line ends"},
    {"a sequence with no text-mode meaning", {{"font.ans", "ab\x1b[0;0 DX"}}, "artpng", {"art", "font.ans", "font.png"}, 1,
     "font.ans: byte 2: ESC[0;0 D: an unsupported sequence, which art cannot carry"},
    {"an XBin with its own font", {{"font.xb", std::string("XBIN\x1a\x02\x00\x01\x00\x10\x02", 11) + std::string(4096, '\0') + "a\x07b\x07"}},
     "artpng", {"art", "font.xb", "font.png"}, 1,
     "font.xb: the XBin file carries its own font; the tools draw with the standard VGA font only"},
    {"a page count of 00", {}, "artc", {"compile", ProgramsDir + "/strip280/art/strip.txt", "strip280", "00", "out.cpp"}, 2,
     "artc: the page count must be a whole number from 1 to 99, not '00'"},
    {"a view offset of 12abc", {}, "artpng", {"view", ProgramsDir + "/strip280/art/strip.txt", "12abc", "v.png"}, 2,
     "artpng: the view offset must be a whole number from 0 to 200, not '12abc'"},
    {"a view offset of 2147483647", {}, "artpng", {"view", ProgramsDir + "/strip280/art/strip.txt", "2147483647", "v.png"}, 2,
     "artpng: the view offset must be a whole number from 0 to 200, not '2147483647'"},
    {"a program name that is no identifier", {}, "artc", {"compile", ProgramsDir + "/strip280/art/strip.txt", "a\"b", "4", "out.cpp"}, 2,
     "artc: the program name must be lower-case letters, digits and '_', not 'a\"b'"},
    {"no command", {}, "artc", {}, 2, "artc: no command"},
    {"an unknown command", {}, "artc", {"frob"}, 2, "artc: unknown command 'frob'"},
    {"too many arguments", {}, "artc", {"export-page", "a", "b", "c"}, 2, "artc: export-page takes 2 arguments, not 3"},
    {"an unknown option", {}, "artpng", {"--sharp", "page", "a", "b"}, 2, "artpng: unknown option '--sharp'"},
    {"a letter spacing of 10", {}, "artpng", {"--letter-spacing", "10", "page", "a", "b"}, 2, "artpng: --letter-spacing is 8 or 9, not '10'"},
    {"a blink phase of neither", {}, "artpng", {"--blink-phase", "on", "page", "a", "b"}, 2, "artpng: --blink-phase is visible or hidden, not 'on'"},
    {"an export name with no format", {{"page.txt", GoodPage}}, "artc", {"export-page", "page.txt", "page.png"}, 1,
     "page.png: the name must end in .bin, .ans or .xb"},
    {"a FIFO as the font", {}, "artpng", {"--font", "font.psf", "page", Page1, "page.png"}, 1,
     "font.psf: is a FIFO, not a regular file", "", 10, {"font.psf"}},
    {"a device as the font", {}, "artpng", {"--font", "/dev/zero", "page", Page1, "page.png"}, 1,
     "/dev/zero: is a character device, not a regular file"},
    {"a font of 1 MiB and a byte", {{"font.psf", std::string((1u << 20) + 1, '\0')}}, "artpng", {"--font", "font.psf", "page", Page1, "page.png"},
     1, "font.psf: the file is 1,048,577 bytes; the limit for such files is 1,048,576"},
    {"a picture named .jpg", {}, "artpng", {"page", Page1, "page.jpg"}, 1, "page.jpg: the name must end in .png"},
    {"a picture with no name but .png", {}, "artpng", {"page", Page1, "png"}, 1, "png: the name must end in .png"},
    {"an output that is a directory", {{"page.ans", GoodAns()}}, "artc", {"import", "page.ans", "."}, 1, ".: is a directory"},
    {"an output in a missing directory", {{"page.ans", GoodAns()}}, "artc", {"import", "page.ans", "no/page.txt"}, 1,
     "no/page.txt: cannot create a file in no: No such file or directory"},
};
// clang-format on

TEST(HostileInput, EachGivesAClearResultAndLeavesEveryFileAsItWas) {
    // The checks in this loop are EXPECTs, so one failing case does not hide those after it. Each
    // case gets its own folder and cannot see what an earlier one left.
    for (const Hostile& c : HostileCases) {
        TempFolder folder("hostile");
        for (const auto& [name, bytes] : c.files) Spit(folder / name, bytes);
        // The pipe has to exist, or the case would only test a missing file; a failure here
        // therefore leaves the whole test.
        for (const std::string& name : c.fifos) ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0) << name;
        // Taken after the case's own files and pipes are made, so that any difference later is the
        // tool's doing.
        const auto before = folder.Names();
        const std::string tool = std::string(c.tool) == "artc" ? ARTC_PATH : ARTPNG_PATH;
        if (tool.empty()) continue;  // the picture tool is built only where zlib is
        // The -1, which is no valid descriptor, fills the place where the terminal test passes its
        // terminal; it is needed here only to reach the guard after it.
        const ToolResult result = RunTool(tool, c.args, folder.Path(), c.input, -1, c.guard);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.err;
        // With no newline in the text, find gives npos and substr takes all of it. Usage lines
        // after the first are not compared here; ABadCommandLineGivesTheUsageOfItsCommandOnly does
        // that.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.message) << c.what;
        // Searches all of standard error, not only the first line, since file names and file
        // content can be quoted anywhere in it. The tools must spell such bytes out, as in
        // a\x1b[2Jb.txt with a visible backslash.
        EXPECT_EQ(result.err.find_first_of("\x1b\x07\r"), std::string::npos)
            << c.what << ": a control character reached the terminal";
        EXPECT_EQ(folder.Names(), before) << c.what << ": a file was left or removed";
        // Equal names do not show that the content is untouched, so every starting file is read
        // back and compared too.
        for (const auto& [name, bytes] : c.files)
            EXPECT_EQ(Slurp(folder / name), bytes) << c.what << ": " << name << " changed";
    }
}

// Shared start for the tests of what happens at an output path. GoogleTest builds a new fixture
// object for each test, so links, modes and owners set by one do not reach another.
class Destination : public ::testing::Test {
protected:
    // The fixture is constructed while its test is already current, so current_test_info() is not
    // null here and the folder can carry the test's name.
    TempFolder folder_{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    void SetUp() override { Spit(folder_ / "good.ans", GoodAns()); }
    // Runs artc inside the folder, so out and like are relative to it. An empty like is left off
    // the command line entirely; passing it as an empty argument would be a different command.
    ToolResult Import(const std::string& out, const std::string& like = "") {
        std::vector<std::string> args = {"import", "good.ans", out};
        if (!like.empty()) args.push_back(like);
        return RunTool(ARTC_PATH, args, folder_.Path());
    }
};

// The link stands where a temporary name made by adding .tmp to the output would fall. Opening
// that name for writing would overwrite victim.txt, and clearing it first would delete the link;
// the checks rule out both, and the list of names also rules out a leftover temporary file.
TEST_F(Destination, ASymlinkAtATemporaryNameIsNeitherFollowedNorRemoved) {
    Spit(folder_ / "victim.txt", "victim\n");
    fs::create_symlink("victim.txt", folder_ / "page.txt.tmp");
    Spit(folder_ / "page.txt", GoodPage);
    // The same page is both the like page and the output, so it has to be read before it is
    // replaced.
    ASSERT_EQ(Import("page.txt", "page.txt").status, 0);
    EXPECT_EQ(Slurp(folder_ / "victim.txt"), "victim\n");
    EXPECT_TRUE(fs::is_symlink(folder_ / "page.txt.tmp"));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"good.ans", "page.txt", "page.txt.tmp", "victim.txt"}));
}

TEST_F(Destination, KeepsItsPermissionBits) {
    // A file newly made under the common 022 umask gets 0644, and one made by mkstemp gets 0600.
    // 0640 and 0755 match neither, so passing all three needs the old file's bits to be carried
    // over.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        Spit(folder_ / "page.txt", GoodPage);
        fs::permissions(folder_ / "page.txt", mode);
        ASSERT_EQ(Import("page.txt").status, 0);
        EXPECT_EQ(fs::status(folder_ / "page.txt").permissions(), mode);
    }
}

TEST_F(Destination, KeepsItsOwnerWhereTheUserMayKeepIt) {
    // The test gives the page to user and group 65534 first, which needs root. A replacement file
    // made by root would belong to root unless the tool handed it back, and that is what the ids
    // below detect.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Spit(folder_ / "page.txt", GoodPage);
    ASSERT_EQ(::chown((folder_ / "page.txt").c_str(), 65534, 65534), 0);
    ASSERT_EQ(Import("page.txt").status, 0);
    struct stat status {};
    ASSERT_EQ(::stat((folder_ / "page.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

TEST_F(Destination, ASymlinkStaysASymlinkAndItsTargetIsReplaced) {
    fs::create_directories(folder_ / "art");
    Spit(folder_ / "art/page.txt", "old\n");
    fs::create_symlink("art/page.txt", folder_ / "link.txt");
    // The target's folder exists but the target does not, so this import must create art/new.txt
    // through the link and not put a regular file in the link's place.
    fs::create_symlink("art/new.txt", folder_ / "dangling.txt");
    ASSERT_EQ(Import("link.txt").status, 0);
    ASSERT_EQ(Import("dangling.txt").status, 0);
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.txt"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "dangling.txt"));
    EXPECT_EQ(Slurp(folder_ / "art/page.txt").substr(0, 7), "title: ");
    // Both imports read the same good.ans, so the created page and the replaced one must be equal
    // byte for byte.
    EXPECT_EQ(Slurp(folder_ / "art/new.txt"), Slurp(folder_ / "art/page.txt"));
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"art", "dangling.txt", "good.ans", "link.txt"}));
}

TEST_F(Destination, AHardLinkedDestinationIsReplacedAndItsOtherNameKeepsTheOldFile) {
    Spit(folder_ / "page.txt", "old\n");
    // Both names now share one file. Rewriting it in place would change other.txt as well; putting
    // a new file under page.txt leaves the old one to the other name. This is the price of
    // replacing the page whole, and the test fixes it as intended behaviour.
    fs::create_hard_link(folder_ / "page.txt", folder_ / "other.txt");
    ASSERT_EQ(Import("page.txt").status, 0);
    EXPECT_EQ(Slurp(folder_ / "other.txt"), "old\n");
    EXPECT_NE(Slurp(folder_ / "page.txt"), "old\n");
}

TEST_F(Destination, ANameAsLongAsTheFolderTakesIsWrittenAndReplaced) {
    // File names on common Linux file systems end at 255 bytes, so a temporary name made by adding
    // more than five characters to this one could not be created.
    const std::string name = std::string(246, 'p') + ".txt";  // 250 characters: the temporary name must be shorter
    const ToolResult created = Import(name);
    ASSERT_EQ(created.status, 0) << created.err;
    // The second import takes the path where a file is already there; the first had to create it.
    Spit(folder_ / name, "old\n");
    const ToolResult replaced = Import(name);
    ASSERT_EQ(replaced.status, 0) << replaced.err;
    EXPECT_EQ(Slurp(folder_ / name).substr(0, 7), "title: ");
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"good.ans", name}));
}

// The kernel's protected-symlinks rule, kept whatever the system's setting:
// in a sticky world-writable folder a symlink is written through only when
// the user owns it or its owner owns the folder.
TEST_F(Destination, AnotherUsersSymlinkInAStickyFolderIsNotWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a symlink to another user (a user namespace maps no second user)";
    const fs::path sticky = folder_ / "sticky", target = folder_ / "target.txt";
    fs::create_directory(sticky);
    // Set by chmod because the mode of a newly created directory is cut down by the umask, which
    // would usually remove the write bits for others. Without the sticky bit and world write the
    // rule does not apply.
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    Spit(target, "old\n");
    fs::create_symlink("../target.txt", sticky / "theirs.txt");
    // lchown changes the link's own owner. chown would follow the link and give away target.txt,
    // leaving the link with the user.
    ASSERT_EQ(::lchown((sticky / "theirs.txt").c_str(), 65534, 65534), 0);
    fs::create_symlink("../target.txt", sticky / "mine.txt");
    fs::create_symlink("theirs.txt", sticky / "through.txt");  // the user's own, to theirs
    const std::pair<const char*, std::string> refusals[] = {
        {"sticky/theirs.txt",
         "sticky/theirs.txt: is another user's symlink in a sticky world-writable folder; it is not followed\n"},
        {"sticky/through.txt",
         "sticky/through.txt: leads through sticky/theirs.txt, another user's symlink in a sticky "
         "world-writable folder; it is not followed\n"},
    };
    // Each refusal must come before any write: the old target text, the names in the folder and
    // the link itself are checked after every attempt.
    for (const auto& [link, message] : refusals) {
        const ToolResult result = Import(link);
        EXPECT_EQ(result.status, 1) << link;
        // The whole of standard error is compared, so a second line, such as a usage text, would
        // fail here.
        EXPECT_EQ(result.err, message);
        EXPECT_EQ(Slurp(target), "old\n") << link;
        EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"good.ans", "sticky", "target.txt"})) << link;
        EXPECT_TRUE(fs::is_symlink(sticky / "theirs.txt")) << link;
    }
    // The user's own link; another user's link in that user's own folder.
    ASSERT_EQ(Import("sticky/mine.txt").status, 0);
    EXPECT_EQ(Slurp(target).substr(0, 7), "title: ");
    // Puts the old text back, since the import through mine.txt has already written a page and the
    // next check could not tell a new write from that one.
    Spit(target, "old\n");
    // Now the link and the folder have the same owner, which the rule allows although that owner
    // is not the user running the tool.
    ASSERT_EQ(::chown(sticky.c_str(), 65534, 65534), 0);
    ASSERT_EQ(Import("sticky/theirs.txt").status, 0);
    EXPECT_EQ(Slurp(target).substr(0, 7), "title: ");
    EXPECT_TRUE(fs::is_symlink(sticky / "theirs.txt"));
}

// Another user's symlink in a sticky folder is refused wherever it is on
// the way to an output: as the output folder, as a folder in the path, as
// what one of the user's own links leads through; for every tool, with the
// link named and nothing written.
TEST_F(Destination, AnotherUsersFolderLinkInAStickyFolderIsNotFollowedByAnyTool) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a symlink to another user (a user namespace maps no second user)";
    const fs::path sticky = folder_ / "sticky", victim = folder_ / "victim";
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    fs::create_directories(victim / "inner");
    Spit(victim / "keep.txt", "the user's own\n");
    // Relative to the link's own folder, so sticky/out leads to victim. A tool that followed it
    // would write among the user's own files there.
    fs::create_symlink("../victim", sticky / "out");
    ASSERT_EQ(::lchown((sticky / "out").c_str(), 65534, 65534), 0);
    fs::create_symlink("sticky/out", folder_ / "mine");        // the user's own link, to theirs
    fs::create_symlink("sticky/out/inner", folder_ / "deep");  // a target through theirs
    Spit(folder_ / "page.txt", GoodPage);
    const std::string why = "another user's symlink in a sticky world-writable folder; it is not followed";
    // The message has two forms. When the output path itself is the foreign link, as with
    // sticky/out, it says "is"; when the link is met on the way, as from mine or below
    // sticky/out/new, it says "leads through" and names the link rather than the path that was
    // typed.
    struct Case {
        const char* tool;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"artc", {"make", "good.ans", "--name", "dusk", "--out", "sticky/out"}, "sticky/out: is " + why},
        {"artc",
         {"make", "good.ans", "--name", "dusk", "--out", "sticky/out/new"},
         "sticky/out/new: leads through sticky/out, " + why},
        {"artc", {"make", "good.ans", "--name", "dusk", "--out", "mine"}, "mine: leads through sticky/out, " + why},
        {"artc", {"make", "good.ans", "--name", "dusk", "--out", "deep"}, "deep: leads through sticky/out, " + why},
        {"artc",
         {"export-page", "page.txt", "sticky/out/page.ans"},
         "sticky/out/page.ans: leads through sticky/out, " + why},
        {"artc", {"import", "good.ans", "deep/page.txt"}, "deep/page.txt: leads through sticky/out, " + why},
        {"artc",
         {"compile", ProgramsDir + "/strip280/art/strip.txt", "strip280", "4", "mine/records.cpp"},
         "mine/records.cpp: leads through sticky/out, " + why},
        {"artpng",
         {"page", "page.txt", "sticky/out/page.png"},
         "sticky/out/page.png: leads through sticky/out, " + why},
        {"artpng",
         {"page", "page.txt", "mine/inner/page.png"},
         "mine/inner/page.png: leads through sticky/out, " + why},
    };
    // One folder serves all the cases, because a refused run must change nothing. A case that does
    // write also makes the following ones fail, so the first failure is the one to look at.
    const auto before = folder_.Names();
    for (const Case& c : cases) {
        const std::string tool = std::string(c.tool) == "artc" ? ARTC_PATH : ARTPNG_PATH;
        if (tool.empty()) continue;  // the picture tool is built only where zlib is
        const ToolResult result = RunTool(tool, c.args, folder_.Path());
        EXPECT_EQ(result.status, 1) << c.message << "\n" << result.err;
        EXPECT_EQ(result.err, c.message + "\n");
        EXPECT_EQ(folder_.Names(), before) << c.message;
        // The names compared above are those at the top of the folder, so a file written into
        // victim would not show there. This walks victim to its full depth, and sorts because
        // directory order is unspecified.
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(victim))
            names.push_back(fs::relative(entry.path(), victim).string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"inner", "keep.txt"})) << c.message << ": written through";
    }
}

// The walk to an output resolves each link where the kernel would: a
// folder's link, a chain, an absolute target, ".." after a link, a link
// that dangles; from the first missing name on the path stays as written.
TEST_F(Destination, EveryLinkOnTheWayIsResolvedAsTheKernelResolvesIt) {
    // The temporary folder may itself lie below a symlink. Starting from its canonical path means
    // that only links made in this test are resolved, and the expected paths can begin with the
    // same prefix.
    const std::string top = fs::canonical(folder_.Path()).string();
    fs::create_directories(folder_ / "real/inner");
    Spit(folder_ / "real/file.txt", "x");
    fs::create_symlink("real", folder_ / "dirlink");
    fs::create_symlink(top + "/real", folder_ / "abslink");
    // Two links in a row: chain leads to dirlink/inner, and dirlink to real, so /chain/x becomes
    // /real/inner/x. Hence /chain/../file.txt is /real/file.txt; dropping "chain/.." as text would
    // wrongly give /file.txt at the top.
    fs::create_symlink("dirlink/inner", folder_ / "chain");
    fs::create_symlink("real/inner/..", folder_ / "up");
    fs::create_symlink("real/new.txt", folder_ / "dangling");
    // A link to itself has no end to reach. The walk must give it up with an ArtError, checked
    // last, instead of following it forever.
    fs::create_symlink("loop", folder_ / "loop");
    const std::pair<std::string, std::string> walks[] = {
        {"/dirlink/x.txt", "/real/x.txt"},
        {"/abslink/inner/x", "/real/inner/x"},
        {"/chain/x", "/real/inner/x"},
        {"/up/x", "/real/x"},
        {"/dangling", "/real/new.txt"},
        {"/chain/../file.txt", "/real/file.txt"},
        {"/./real//inner/./x", "/real/inner/x"},
        {"/missing/../x", "/missing/../x"},
        {"/real/file.txt/x", "/real/file.txt/x"},
        {"/dirlink/", "/real/"},
    };
    // The pairs also pin what is not tidied: /missing/../x keeps its "..", since nothing can be
    // resolved past a missing name, and /dirlink/ keeps its final slash.
    for (const auto& [path, resolved] : walks) EXPECT_EQ(art::FollowOutputPath(top + path), top + resolved) << path;
    EXPECT_THROW(art::FollowOutputPath(top + "/loop/x"), art::ArtError);
}

// Four processes read and replace the same page at once, ten times over. A shared temporary name
// or a rewrite in place could mix their output or let one read a half-written page.
TEST_F(Destination, ParallelRunsOntoOnePageEachLeaveACompletePage) {
    Spit(folder_ / "page.txt", GoodPage);
    for (int round = 0; round < 10; ++round) {
        std::vector<pid_t> children;
        for (int run = 0; run < 4; ++run) {
            const pid_t child = fork();
            // The child leaves by _exit, so the fixture's destructors and GoogleTest's own
            // reporting run only in the parent, which still needs the folder.
            if (child == 0)
                _exit(RunTool(ARTC_PATH, {"import", "good.ans", "page.txt", "page.txt"}, folder_.Path()).status);
            children.push_back(child);
        }
        // All the children are waited for before the page is read, so the parse below sees the
        // final state and no process is left over for the next round.
        for (pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // WEXITSTATUS has a meaning only after a normal exit, so WIFEXITED is tested first; a
            // child ended by a signal fails the check.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        EXPECT_NO_THROW(art::ParsePageSource(Slurp(folder_ / "page.txt"), "page.txt")) << "round " << round;
    }
}

TEST_F(Destination, DashIsStandardInputAndStandardOutput) {
    const ToolResult page = RunTool(ARTC_PATH, {"import", "-", "-"}, folder_.Path(), GoodAns());
    ASSERT_EQ(page.status, 0) << page.err;
    // Parsing the output and writing it again must give the same bytes. That fails if a status
    // line or other text is mixed into standard output with the page.
    EXPECT_EQ(page.out, art::WritePageSource(art::ParsePageSource(page.out, "out")));
    const ToolResult ans = RunTool(ARTC_PATH, {"export-page", "-", "-"}, folder_.Path(), page.out);
    ASSERT_EQ(ans.status, 0) << ans.err;
    EXPECT_EQ(ans.out.substr(0, 4), "\x1b[0m");
    // A dash taken as a file name would have left a file called "-" here.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"good.ans"});
}

}  // namespace

namespace {

TEST(CommandLine, APictureIsNotWrittenToATerminal) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    int controller = -1, terminal = -1;
    // Where no pseudo-terminal can be had, as in some restricted containers, the test is skipped,
    // since a pipe would not exercise the refusal.
    if (::openpty(&controller, &terminal, nullptr, nullptr, nullptr) != 0) GTEST_SKIP() << "no pseudo-terminal here";
    TempFolder folder("terminal");
    // Passes the terminal end as the tool's output. The error text is still captured separately,
    // so it can be compared whole.
    const ToolResult result = RunTool(ARTPNG_PATH, {"page", Page1, "-"}, folder.Path(), "", terminal);
    ::close(terminal);
    ::close(controller);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "standard output: is a terminal; a PNG goes to a file or a pipe\n");
}

TEST(CommandLine, APictureFileIsNamedPngInAnyCaseAndADeviceAsItIs) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    TempFolder folder("png-names");
    // The device has no .png ending and is accepted all the same; the case "a picture named .jpg"
    // shows that an ordinary name is not.
    for (const char* out : {"page.png", "Page.PNG", "/dev/null"}) {
        const ToolResult result = RunTool(ARTPNG_PATH, {"page", Page1, out}, folder.Path());
        EXPECT_EQ(result.status, 0) << out << ": " << result.err;
    }
    // Capitals sort before small letters in byte order. The list also shows that writing to
    // /dev/null left nothing in the folder.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"Page.PNG", "page.png"}));
}

// A bad command line: its one line, then the usage of the command it names
// (the whole synopsis when it names none).
TEST(CommandLine, ABadCommandLineGivesTheUsageOfItsCommandOnly) {
    struct Case {
        std::string tool;
        std::vector<std::string> args;
        std::string message;
        // Only the start of each line is given, so the option text after it can change without
        // touching this table, but adding or removing a usage line needs a change here.
        std::vector<std::string> usage;  // the lines' starts
    };
    const std::string strip = ProgramsDir + "/strip280/art/strip.txt";
    // clang-format off
    const Case cases[] = {
        {ARTC_PATH, {"make", "a.ans"}, "artc: make needs --name NAME",
         {"usage: artc make <art.ans", "                 [--pan-step N] [--rows FIRST[-LAST]] [--width N]"}},
        {ARTC_PATH, {"import", "--width", "7", "a.ans", "b.txt"}, "artc: --width must be an even whole number from 2 to 8000, not '7'",
         {"usage: artc import [--rows FIRST]", "                   [<like page.txt>]"}},
        {ARTC_PATH, {"export-page", "a", "b", "c"}, "artc: export-page takes 2 arguments, not 3", {"usage: artc export-page <page.txt>"}},
        {ARTPNG_PATH, {"--letter-spacing", "10", "view", strip, "0", "v.png"}, "artpng: --letter-spacing is 8 or 9, not '10'",
         {"usage: artpng [options] view <strip.txt|in.ans|in.bin|in.xb>"}},
        {ARTPNG_PATH, {"--width", "80", "page", Page1, "p.png"}, "artpng: --width is the width of a .BIN file that art and view draw; page takes no --width",
         {"usage: artpng [options] page <page.txt>"}},
        {ARTC_PATH, {"frob"}, "artc: unknown command 'frob'",
         {"usage: artc compile", "       artc export-page", "       artc export-strip", "       artc import ",
          "                   [<like", "       artc import-strip", "       artc make", "                 [--pan-step",
          "       artc --help"}},
    };
    // clang-format on
    TempFolder folder("usage");
    for (const Case& c : cases) {
        if (c.tool.empty()) continue;  // the picture tool is built only where zlib is
        const ToolResult result = RunTool(c.tool, c.args, folder.Path());
        EXPECT_EQ(result.status, 2) << c.message;
        std::vector<std::string> lines;
        // Splits at newlines without adding an empty last line: "a\nb\n" gives a and b, then at
        // equals the size and the loop ends. Text after the last newline still becomes a line,
        // because find then gives npos and at is set to the size.
        for (std::size_t at = 0; at < result.err.size();) {
            const std::size_t end = result.err.find('\n', at);
            lines.push_back(result.err.substr(at, end - at));
            at = end == std::string::npos ? result.err.size() : end + 1;
        }
        // The two extra lines are the message and the pointer to --help. For make that is 2 + 2 =
        // 4, for the unknown command 9 + 2 = 11, so usage printed for another command breaks the
        // count. It is an ASSERT because the loop below indexes lines by usage's size.
        ASSERT_EQ(lines.size(), c.usage.size() + 2) << result.err;
        EXPECT_EQ(lines.front(), c.message);
        for (std::size_t i = 0; i < c.usage.size(); ++i)
            EXPECT_EQ(lines[i + 1].substr(0, c.usage[i].size()), c.usage[i]) << result.err;
        EXPECT_EQ(lines.back(), "(" + fs::path(c.tool).filename().string() + " --help tells more)");
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    TempFolder folder("command-line");
    for (const std::string& tool : {std::string(ARTC_PATH), std::string(ARTPNG_PATH)}) {
        if (tool.empty()) continue;
        const std::string name = fs::path(tool).filename().string();
        const ToolResult help = RunTool(tool, {"--help"}, folder.Path());
        EXPECT_EQ(help.status, 0) << name;
        // The 7 is the length of "usage: "; with artc the first 11 characters are compared. The
        // name comes from the built file, so the tool must call itself what it is called on disk.
        EXPECT_EQ(help.out.substr(0, 7 + name.size()), "usage: " + name) << name;
        EXPECT_EQ(help.err, "") << name;
        const ToolResult version = RunTool(tool, {"--version"}, folder.Path());
        EXPECT_EQ(version.status, 0) << name;
        // Compared whole, so the version the tool prints must be the one this test was built with,
        // followed by a single newline.
        EXPECT_EQ(version.out, name + " " + ART_TOOLS_VERSION + "\n") << name;
        // A bad command line: the message, the usage lines and a pointer to --help, all on standard error.
        const ToolResult bad = RunTool(tool, {"--frob"}, folder.Path());
        EXPECT_EQ(bad.status, 2) << name;
        EXPECT_EQ(bad.out, "") << name;
        // The newline in front requires a line before the usage, which is the message; finding
        // "usage:" alone would also accept a tool that gave no reason.
        EXPECT_NE(bad.err.find("\nusage: " + name), std::string::npos) << name;
        EXPECT_NE(bad.err.find("(" + name + " --help tells more)\n"), std::string::npos) << name;
    }
}

}  // namespace
