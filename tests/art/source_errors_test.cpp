// Bad page sources and strip lists, and the error each one gives.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "art_fixture.h"
#include "tools/common/art_error.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/page_writer.h"
#include "tools/pages/strip_list.h"

namespace {

using namespace art;

// A good source: all blanks but an 'A' in row 0, two colours.
std::string GoodSource() {
    // The table of bad sources counts on this exact shape. Another legend entry would move the
    // colour rows down a line, and other text in the glyph rows could change which column an error
    // names.
    PageSource page;
    page.info = {"test page", "QuiNDAX", "VaNTiLORE", "20261218"};
    page.cells.At(0, 0) = Cell{'A', 0x1F};
    page.legend = {{U'w', 0x07}, {U'B', 0x1F}};
    return WritePageSource(page);
}

// Expects the last line to end in '\n' too. The pieces come without it, so index i holds line i +
// 1 of the file.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Undoes Lines. Each line gets its '\n' back, so a '\r' put at the end of a line becomes a CR LF
// line end.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

// Line numbers of the good source: 1-4 fields, 5 "glyphs:", 6-30 glyph rows,
// 31 "legend:", 32-33 legend, 34 "colours:", 35-59 colour rows.
struct BadSource {
    // Names the case in the test's output when it fails.
    const char* what;
    // Changes the lines in place and may add or remove some. It counts from 0 while errors count
    // from 1: l[7][3] is reported as 8:4.
    std::function<void(std::vector<std::string>&)> spoil;
    // The whole message, with the place in front. A row that is too short is reported where its
    // first absent character would be, so 79 characters give column 80. For a title of 36 letters
    // the place is the first one too many: 7 for "title: ", 35 allowed, then column 43.
    const char* error;
};

// Lets a blank give way to the three UTF-8 bytes of one character. The row still has 80
// characters, so its length is not what gets reported.
std::string Utf8Of(const char* text) { return text; }

// clang-format off
const BadSource BadSources[] = {
    {"short glyph row", [](auto& l) { l[6].pop_back(); }, "bad.txt:7:80: the row has 79 characters; a page row has 80"},
    {"long glyph row", [](auto& l) { l[6] += " "; }, "bad.txt:7:81: the row has 81 characters; a page row has 80"},
    {"missing glyph row", [](auto& l) { l.erase(l.begin() + 29); }, "bad.txt:30:1: the glyph layer has 24 rows; a page has 25"},
    {"character with no code page 437 form", [](auto& l) { l[7].replace(9, 1, Utf8Of("\u20AC")); },
     "bad.txt:8:10: character '\u20AC' (U+20AC) has no code page 437 form"},
    {"tab", [](auto& l) { l[7][3] = '\t'; }, "bad.txt:8:4: character (U+0009) has no code page 437 form"},
    {"carriage return line end", [](auto& l) { l[7].back() = '\r'; },
     "bad.txt:8:80: carriage return: the file must have plain LF line ends"},
    {"invalid UTF-8", [](auto& l) { l[8][5] = '\xC3'; }, "bad.txt:9:6: invalid UTF-8"},
    {"unknown colour letter", [](auto& l) { l[36][12] = 'q'; }, "bad.txt:37:13: colour letter 'q' is not in the legend"},
    {"blink bit (bright background)", [](auto& l) { l[32] = "B = white on light blue"; },
     "bad.txt:33:14: background 'light blue' would set the blink bit; a background is one of the first eight colours"},
    {"unknown colour name", [](auto& l) { l[31] = "w = grey on black"; }, "bad.txt:32:5: unknown colour 'grey'"},
    {"letter listed twice", [](auto& l) { l[32] = "w = white on blue"; }, "bad.txt:33:1: colour letter 'w' is listed twice"},
    {"malformed legend line", [](auto& l) { l[32] = "B: white on blue"; },
     "bad.txt:33:1: expected '<letter> = <colour> on <colour>'"},
    {"short colour row", [](auto& l) { l[58].pop_back(); }, "bad.txt:59:80: the row has 79 characters; a page row has 80"},
    {"missing colour rows", [](auto& l) { l.resize(50); }, "bad.txt:51:1: the colour layer has 16 rows; a page has 25"},
    {"text after the colour layer", [](auto& l) { l.push_back("more"); }, "bad.txt:60:1: unexpected text after the colour layer"},
    {"missing glyphs heading", [](auto& l) { l[4] = "glyph:"; }, "bad.txt:5:1: expected 'glyphs:'"},
    {"missing title", [](auto& l) { l.erase(l.begin()); }, "bad.txt:1:1: expected 'title:'"},
    {"title too long", [](auto& l) { l[0] = "title: " + std::string(36, 'x'); },
     "bad.txt:1:43: the title is longer than 35 characters"},
    {"date not CCYYMMDD", [](auto& l) { l[3] = "date: 2026-12-18"; }, "bad.txt:4:7: the date must be eight digits, CCYYMMDD"},
};
// clang-format on

TEST(SourceErrors, EachBadSourceNamesItsPlaceAndFault) {
    // If the good source were itself refused, the cases below would say nothing about their own
    // fault, so the test stops here.
    ASSERT_NO_THROW(ParsePageSource(GoodSource(), "good.txt"));
    for (const BadSource& bad : BadSources) {
        // Each case starts from a new copy, so one case's damage does not reach the next.
        auto lines = Lines(GoodSource());
        bad.spoil(lines);
        try {
            ParsePageSource(Joined(lines), "bad.txt");
            ADD_FAILURE() << bad.what << ": accepted";
        } catch (const ArtError& error) {
            EXPECT_EQ(std::string(error.what()), bad.error) << bad.what;
        }
    }
}

TEST(SourceErrors, EachBadStripListNamesItsPlaceAndFault) {
    const std::string head = "title: test\nauthor: QuiNDAX\ngroup: VaNTiLORE\ndate: 20261218\n";
    // clang-format off
    const std::pair<std::string, std::string> cases[] = {
        {head + "page: page1.txt 81\n", "strip.txt:5:17: a page gives 1 to 80 columns, not '81'"},
        {head + "page: page1.txt 4x\n", "strip.txt:5:17: a page gives 1 to 80 columns, not '4x'"},
        {head + "page: page1.txt\n", "strip.txt:5:7: expected '<file> <columns>'"},
        {head + "page: ../page1.txt 80\n", "strip.txt:5:7: a page file lies beside the list: a name with no '/', not '../page1.txt'"},
        {head + "page: /etc/page1.txt 80\n", "strip.txt:5:7: a page file lies beside the list: a name with no '/', not '/etc/page1.txt'"},
        {head + "pages: page1.txt 80\n", "strip.txt:5:1: expected 'page: <file> <columns>'"},
        {head + "page: page1.txt 80\r\n", "strip.txt:5:19: carriage return: the file must have plain LF line ends"},
        {"title: test\n", "strip.txt:2:1: the file ends before 'author:'"},
        {head + [] {
             std::string pages;
             for (int p = 0; p < 100; ++p) pages += "page: page1.txt 80\n";
             return pages;
         }(),
         "strip.txt:104:1: a strip has at most 99 pages"},
    };
    // clang-format on
    art_test::ExpectRefusals(cases, [](const std::string& text) { ParseStripList(text, "strip.txt"); });
}

// A strip folder in a temporary directory, removed afterwards.
class StripFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("art-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
    }
    // The framework calls this after a failed ASSERT as well, so a test that stops early leaves no
    // folder behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    // Returns the full path, which LoadStrip takes and its errors repeat; the expected messages
    // are built from it.
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = folder_ / name;
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }
    std::string ListOf(int pages) {
        std::string list = "title: test\nauthor: QuiNDAX\ngroup: VaNTiLORE\ndate: 20261218\n";
        for (int p = 1; p <= pages; ++p) list += "page: page" + std::to_string(p) + ".txt 80\n";
        return list;
    }
    std::filesystem::path folder_;
};

TEST_F(StripFolder, AStripWithAPageTooFewIsRefused) {
    for (int p = 1; p <= 3; ++p) Write("page" + std::to_string(p) + ".txt", GoodSource());
    const std::string list = Write("strip.txt", ListOf(3));
    // The same list passes when three pages are asked for, so the refusal below is due to the
    // count alone.
    EXPECT_NO_THROW(LoadStrip(list, 3));
    try {
        LoadStrip(list, 4);
        ADD_FAILURE() << "accepted";
    } catch (const ArtError& error) {
        // The fault is placed on the last line of the list, 4 + 3 = 7, where a further page would
        // follow.
        EXPECT_EQ(std::string(error.what()), list + ":7:1: the strip needs 4 pages; this list names 3");
    }
}

TEST_F(StripFolder, AListedPageThatIsNotThereIsRefusedAtItsLine) {
    Write("page1.txt", GoodSource());
    const std::string list = Write("strip.txt", ListOf(2));
    try {
        LoadStrip(list, 2);
        ADD_FAILURE() << "accepted";
    } catch (const ArtError& error) {
        EXPECT_EQ(std::string(error.what()),
                  list + ":6:7: page file '" + (folder_ / "page2.txt").string() + "' is missing");
    }
}

TEST_F(StripFolder, TheCompilerFailsWithTheErrorAndWritesNoOutput) {
    Write("page1.txt", GoodSource());
    Write("page2.txt", "title: broken\n");
    const std::string list = Write("strip.txt", ListOf(2));
    const auto out = folder_ / "records.cpp";
    const auto errors = folder_ / "errors.txt";
    // The command goes through a shell, whose 2> catches the error text in a file to be read
    // afterwards.
    const std::string command =
        std::string(ARTC_PATH) + " compile " + list + " strip280 2 " + out.string() + " 2> " + errors.string();
    const int status = std::system(command.c_str());
    // An exit status can be read only from a process that ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(std::filesystem::exists(out));
    // Output half written under the ".tmp" name must not stay behind either.
    EXPECT_FALSE(std::filesystem::exists(out.string() + ".tmp"));
    std::ifstream in(errors);
    std::string message;
    std::getline(in, message);
    // The error names the page at fault and not the list that led to it.
    EXPECT_EQ(message, (folder_ / "page2.txt").string() + ":2:1: the file ends before 'author:'");

    // With a good page 2 the very same command succeeds, which shows that the failure came from
    // the page and not from the arguments.
    Write("page2.txt", GoodSource());
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(out));
}

}  // namespace
