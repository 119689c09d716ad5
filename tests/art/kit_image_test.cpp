// The kit block on the tools' side: values checked, capacity kept, the block
// found once in a kit program, and the one-file page's program data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/kit/kit_block.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/art/art_fixture.h"
#include "tools/common/art_error.h"
#include "tools/make/kit_image.h"
#include "tools/make/page_data.h"

namespace {

using art::KitCapacity;
using art::KitProgram;

// Builds a new program by value on each call, so a test may change its copy without touching
// another's. The tests below lean on its shape: 280 columns by 25 rows, which is one row of four
// pages, 7,000 cells, and a highest view offset of 280 - 80 = 200.
KitProgram Strip280Program() { return art::KitProgramOfConfig(Strip280Config, "strip280"); }

// Lays out a file as 100 filler bytes, then each block followed by 50 bytes of other filler. The
// first block therefore starts at offset 100, and zero blocks give a file with nothing to find.
std::vector<std::uint8_t> FakeKit(KitCapacity capacity, int blocks) {
    std::vector<std::uint8_t> file(100, 0x90);
    for (int i = 0; i < blocks; ++i) {
        const std::vector<std::uint8_t> block = art::EncodeKitBlock(Strip280Program(), capacity, "kit");
        file.insert(file.end(), block.begin(), block.end());
        // These bytes keep the last block away from the end of the file. A block that ends its
        // file is treated differently when a program is put into it, as
        // MadeFileEndsAfterTheUsedRecordsWhereTheBlockEndsTheKit shows.
        file.insert(file.end(), 50, 0xCC);
    }
    return file;
}

// Each case takes the valid strip280 program, changes it in one respect and asks KitProgramProblem
// what is wrong. The answer is text, and an empty text means that the program is accepted.
TEST(KitBlock, ProgramValuesAreChecked) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(KitProgram&);
        const char* problem;
    };
    // Limits are tried from both sides where that is cheap: the 64-character name is 60 letters
    // plus the four characters of ".b_-", and 65 letters are refused. An offset of 201 is one past
    // 280 - 80. One row of pages holds 25 rows, so 26 are too many for it, and two rows of pages
    // with the records of one lack half of their records.
    const Case cases[] = {
        {"fine", [](KitProgram&) {}, ""},
        {"empty name", [](KitProgram& p) { p.name = ""; }, "the name"},
        {"64 letters and dots", [](KitProgram& p) { p.name = std::string(60, 'a') + ".b_-"; }, ""},
        {"65 letters", [](KitProgram& p) { p.name = std::string(65, 'a'); }, "the name"},
        {"a leading dot", [](KitProgram& p) { p.name = ".hidden"; }, "the name"},
        {"a leading dash", [](KitProgram& p) { p.name = "-x"; }, "the name"},
        {"a space", [](KitProgram& p) { p.name = "a b"; }, "the name"},
        {"a slash", [](KitProgram& p) { p.name = "../x"; }, "the name"},
        {"80 characters", [](KitProgram& p) { p.credit = std::string(80, 'x'); }, "longer than 79"},
        {"a line feed", [](KitProgram& p) { p.credit = "a\nb"; }, "control character"},
        {"an end of file", [](KitProgram& p) { p.credit = "a\x1A"; }, "control character"},
        {"step 0", [](KitProgram& p) { p.panStep = 0; }, "pan step"},
        {"step 81", [](KitProgram& p) { p.panStep = 81; }, "pan step"},
        {"offset past the end", [](KitProgram& p) { p.maxViewOffset = 201; }, "highest view offset"},
        {"81 columns", [](KitProgram& p) { p.pageColumns[0] = 81; }, "1 to 80 columns"},
        {"26 rows of one row of pages", [](KitProgram& p) { p.rows = 26; }, "rows"},
        {"two rows of pages, one's records", [](KitProgram& p) { p.pagesDown = 2; }, "records"},
        {"two rows of pages and 25 rows",
         [](KitProgram& p) {
             p.pagesDown = 2;
             p.pageRecords.insert(p.pageRecords.end(), p.pageRecords.begin(), p.pageRecords.end());
         },
         "rows"},
        {"two rows of pages and 50 rows",
         [](KitProgram& p) {
             p.pagesDown = 2;
             p.rows = 50;
             p.pageRecords.insert(p.pageRecords.end(), p.pageRecords.begin(), p.pageRecords.end());
         },
         ""},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that one case's change does not carry over into the next.
        KitProgram program = Strip280Program();
        c.change(program);
        const std::string problem = art::KitProgramProblem(program);
        // An accepted program needs its own comparison: searching any message for an empty text
        // succeeds at position 0, so the find below would pass whatever was reported.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        }
    }
}

// A tall program: 160 x 60 in a grid of 2 x 3 pages.
KitProgram TallProgram() {
    // Starts from strip280 for the fields not set here, then replaces everything that depends on
    // the shape. Sixty rows fill two rows of pages and 10 rows of the third, and the highest view
    // offset is 160 - 80 = 80.
    KitProgram program = Strip280Program();
    program.name = "tall.art";
    program.pageColumns = {80, 80};
    program.pagesDown = 3;
    program.rows = 60;
    program.maxViewOffset = 80;
    // Two pages across and three down make six records. A record is 4,006 bytes: 6 of header words
    // and 80 x 25 cells of two bytes each.
    program.pageRecords.resize(6 * 4006);
    // Overwrites the whole buffer, header words included, with a pattern that tells the records
    // apart. Records 0 to 5 begin with 0, 139, 22, 161, 44 and 183, so a swapped or repeated page
    // shows when programs are compared.
    for (std::size_t i = 0; i < program.pageRecords.size(); ++i)
        program.pageRecords[i] = static_cast<std::uint8_t>(i * 7 + i / 4006);
    return program;
}

using art_test::ExpectSameProgram;

TEST(KitBlock, BlockRoundTripsAndKeepsItsCapacity) {
    // Six full pages of 2,000 cells. The tall program needs all six pages but 9,600 cells, and
    // strip280 needs four pages and 7,000 cells, so both fit.
    const KitCapacity capacity{6, 12000};
    for (const KitProgram& original : {Strip280Program(), TallProgram()}) {
        const std::vector<std::uint8_t> block = art::EncodeKitBlock(original, capacity, "kit");
        // The size follows from the capacity and not from the program: four used pages and six
        // used pages give blocks of the same length.
        EXPECT_EQ(block.size(), static_cast<std::size_t>(kit::BlockBytes(6)));
        ExpectSameProgram(art::DecodeKitBlock(block, "kit"), original);
        // The block must report the room it was made with. For strip280 a count of the pages in
        // use would give 4 here.
        EXPECT_EQ(art::CapacityOfBlock(block, "kit").maxPages, 6);
        EXPECT_EQ(art::CapacityOfBlock(block, "kit").maxCells, 12000);
    }
    // Pins down that strip280 is the single-row case, so that the loop above covers both one row
    // of pages and a grid.
    EXPECT_EQ(Strip280Program().rows, 25);
    EXPECT_EQ(Strip280Program().pagesDown, 1);
}

// The number of cells and the number of pages are separate limits, and passing either one makes
// EncodeKitBlock throw. The cases look for a fragment of the message, so the words around it may
// change.
TEST(KitBlock, ArtPastTheCapacityIsRefusedWithTheLimitInCellsShapesAndPages) {
    struct Case {
        const char* what;
        KitProgram program;
        KitCapacity capacity;
        const char* said;
    };
    KitProgram narrowTall = TallProgram();  // 81 x 26: 4 pages for 2,106 cells
    narrowTall.pageColumns = {80, 1};
    narrowTall.pagesDown = 2;
    narrowTall.rows = 26;
    narrowTall.maxViewOffset = 1;
    narrowTall.pageRecords.resize(4 * 4006);
    // The first case passes both limits: 7,000 cells against 6,000 and 4 pages against 3. The
    // second passes the cells alone, 9,600 against 8,000, with 6 pages of 8. The third passes the
    // pages alone, since 81 x 26 needs 2 x 2 pages for its 2,106 cells.
    const Case cases[] = {
        {"too wide",
         Strip280Program(),
         {3, 6000},
         "the art is 280 x 25 (7,000 cells in 4 pages of 80 x 25); this program holds at most 6,000 cells "
         "(80 x 75 or 240 x 25) in 3 pages of 80 x 25"},
        {"too many cells", TallProgram(), {8, 8000}, "the art is 160 x 60 (9,600 cells in 6 pages"},
        {"too many pages", narrowTall, {3, 6000}, "(2,106 cells in 4 pages of 80 x 25); this program holds"},
    };
    for (const Case& c : cases) {
        try {
            art::EncodeKitBlock(c.program, c.capacity, "STRIP.COM");
            // Reached when nothing was thrown. ADD_FAILURE records that and lets the remaining
            // cases run.
            ADD_FAILURE() << c.what << ": fitted";
        } catch (const art::ArtError& error) {
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(KitBlock, BlockOfAnotherLayoutVersionIsRefusedSayingSo) {
    std::vector<std::uint8_t> block = art::EncodeKitBlock(Strip280Program(), {4, 8000}, "kit");
    // The rest of the block stays as a valid version 2 block, so the version byte is the one thing
    // that can cause the refusal.
    block[kit::VersionAt] = 1;
    try {
        art::DecodeKitBlock(block, "old.COM");
        FAIL() << "a version 1 block was read";
    } catch (const art::ArtError& error) {
        EXPECT_NE(std::string(error.what()).find("layout version 1; this artc reads version 2"), std::string::npos)
            << error.what();
    }
    // A version 1 page's block is shorter than a version 2 header: the version is said all the same.
    block.resize(128);
    // Goes through CapacityOfBlock where the first half used DecodeKitBlock, so both ways of
    // reading a block are held to naming the version.
    try {
        art::CapacityOfBlock(block, "old.html");
        FAIL() << "a short version 1 block was read";
    } catch (const art::ArtError& error) {
        EXPECT_NE(std::string(error.what()).find("layout version 1"), std::string::npos) << error.what();
    }
}

TEST(KitBlock, KitProgramHoldsExactlyOneBlock) {
    const KitCapacity capacity{4, 8000};
    EXPECT_THROW(art::FindKitBlock(FakeKit(capacity, 0), "kit"), art::ArtError);
    EXPECT_THROW(art::FindKitBlock(FakeKit(capacity, 2), "kit"), art::ArtError);
    std::vector<std::uint8_t> cut = FakeKit(capacity, 1);
    // Takes away the 50 filler bytes and the last 10 bytes of the block, which leaves a block that
    // can be recognised but is not whole.
    cut.resize(cut.size() - 60);
    EXPECT_THROW(art::FindKitBlock(cut, "kit"), art::ArtError);

    const std::vector<std::uint8_t> kitFile = FakeKit(capacity, 1);
    const art::FoundKitBlock found = art::FindKitBlock(kitFile, "kit");
    EXPECT_EQ(found.offset, 100u);
    EXPECT_EQ(found.capacity.maxPages, 4);
    // With bytes after the block, the new program is written into the room of the old one: the
    // file keeps its length, and the 100 bytes before and 50 bytes after are unchanged.
    const std::vector<std::uint8_t> made =
        art::MakeFromKit(kitFile, art::KitProgramOfConfig(Strip240Config, "strip240"), "kit");
    // Fatal on purpose: the ranges below are cut at fixed distances from both ends and mean
    // nothing if the length is wrong.
    ASSERT_EQ(made.size(), kitFile.size());
    EXPECT_TRUE(std::equal(made.begin(), made.begin() + 100, kitFile.begin()));
    EXPECT_TRUE(std::equal(made.end() - 50, made.end(), kitFile.end() - 50));
    const std::vector<std::uint8_t> block(made.begin() + 100, made.end() - 50);
    EXPECT_EQ(art::DecodeKitBlock(block, "made").name, "strip240");
}

// A block that ends the kit's file (KIT.COM): the made file ends after the
// records the program uses, and is found and read again as a kit.
TEST(KitBlock, MadeFileEndsAfterTheUsedRecordsWhereTheBlockEndsTheKit) {
    std::vector<std::uint8_t> kitFile(100, 0x90);
    const std::vector<std::uint8_t> empty = art::EncodeKitBlock(Strip280Program(), {6, 12000}, "kit");
    kitFile.insert(kitFile.end(), empty.begin(), empty.end());
    EXPECT_TRUE(art::FindKitBlock(kitFile, "KIT.COM").endsFile);

    // A program of a single page: one width, one record, and an offset of 80 - 80 = 0 because
    // there is nothing to pan.
    KitProgram one = Strip280Program();
    one.pageColumns = {80};
    one.pageRecords.resize(4006);
    one.maxViewOffset = 0;
    const std::vector<std::uint8_t> made = art::MakeFromKit(kitFile, one, "KIT.COM");
    // One record is written although the kit has room for six, so the made file is shorter than
    // the kit it came from.
    EXPECT_EQ(made.size(), 100u + kit::HeaderBytes + 6 + 4006);
    EXPECT_TRUE(std::equal(made.begin(), made.begin() + 100, kitFile.begin()));
    const art::FoundKitBlock found = art::FindKitBlock(made, "ONE.COM");
    EXPECT_TRUE(found.endsFile);
    ExpectSameProgram(art::DecodeKitBlock(std::vector<std::uint8_t>(made.begin() + 100, made.end()), "ONE.COM"), one);
    // Made again from the made file, with more pages: the file grows to them.
    EXPECT_EQ(art::MakeFromKit(made, TallProgram(), "ONE.COM").size(), 100u + kit::HeaderBytes + 6 + 6 * 4006);
    // A used record cut off is refused.
    std::vector<std::uint8_t> cut = made;
    // One byte less leaves the single used record incomplete.
    cut.pop_back();
    EXPECT_THROW(art::FindKitBlock(cut, "CUT.COM"), art::ArtError);
}

TEST(KitBlock, Base64RoundTrips) {
    // Sizes 0 to 3 cover each kind of padding at the end. 57 bytes make 76 characters, the length
    // of a MIME line, and 56 and 58 lie on either side of it.
    for (std::size_t size : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 1000u}) {
        std::vector<std::uint8_t> bytes(size);
        // The factor 37 is odd, so any 256 bytes in a row take every value once, and the
        // 1,000-byte case sends all byte values through.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(art::FromBase64(art::Base64(bytes), back)) << size;
        EXPECT_EQ(back, bytes) << size;
    }
    std::vector<std::uint8_t> back;
    // A character outside the alphabet is refused even after a complete group, and so is more data
    // after the padding.
    EXPECT_FALSE(art::FromBase64("QUJD<", back));
    EXPECT_FALSE(art::FromBase64("QQ==QQ", back));
}

TEST(KitBlock, PageDataIsReplacedWholeWithWordsEscaped) {
    const KitCapacity capacity{198, 198000};
    // The text on both sides of the block shows whether the replacement reaches past it.
    const std::string page =
        "<html><body>before\n" + art::PageDataBlock(Strip280Program(), capacity) + "\nafter</body>";
    KitProgram other = art::KitProgramOfConfig(Strip240Config, "S240");
    // Markup characters and the code 01h, which code page 437 draws as a smiling face. The page
    // must show it as U+263A and the rest as entities, while the block keeps the program itself.
    other.credit = "<b>&\x01";
    const std::string replaced = art::ReplacePageData(page, other, "page.html");
    EXPECT_EQ(replaced.find("<html><body>before\n"), 0u);
    EXPECT_NE(replaced.find("\nafter</body>"), std::string::npos);
    EXPECT_NE(replaced.find("&lt;b&gt;&amp;\u263A"), std::string::npos);
    EXPECT_EQ(replaced.find("<b>"), std::string::npos);
    const KitProgram back = art::DecodeKitBlock(art::PageBlockBytes(replaced, "page.html"), "page.html");
    EXPECT_EQ(back.name, "S240");
    EXPECT_EQ(back.pageRecords, other.pageRecords);
    // The capacity belongs to the page and survives the exchange of programs.
    EXPECT_EQ(art::CapacityOfBlock(art::PageBlockBytes(replaced, "page.html"), "page.html").maxPages, 198);
    EXPECT_THROW(art::ReplacePageData("<html>no block</html>", other, "page.html"), art::ArtError);
}

// The head's words and the heading: the SAUCE facts there are, the date only
// where it is one, everything escaped; a page without marked words keeps its head.
TEST(KitBlock, PageWordsCarryTheSauceFactsEscaped) {
    struct Case {
        const char* what;
        art::ArtInfo info;
        const char* description;
        const char* facts;  // the heading's line, or null for none
    };
    // The heading carries group and date, while the description also names title and author. 29
    // February is a date in 2024 but not in 2023, and month 13 is none. "1996-3-1" has the right
    // eight characters but not eight digits. A date that fails is left out without an error, and
    // blanks around the group are trimmed.
    const Case cases[] = {
        {"no facts", {}, "strip280: the credit.", nullptr},
        {"all", {"Dusk", "QuiNDAX", "NiGHTSHiFT", "20240229"},
         "strip280: the credit. Title: Dusk. Author: QuiNDAX. Group: NiGHTSHiFT. Date: 29 February 2024.",
         "<p id=\"program-facts\">NiGHTSHiFT, <time datetime=\"2024-02-29\">29 February 2024</time></p>"},
        {"group only, blanks around", {"", "", "  G  ", ""}, "strip280: the credit. Group: G.",
         "<p id=\"program-facts\">G</p>"},
        {"date only", {"", "", "", "19960314"}, "strip280: the credit. Date: 14 March 1996.",
         "<p id=\"program-facts\"><time datetime=\"1996-03-14\">14 March 1996"},
        {"no such day", {"", "", "", "20230229"}, "strip280: the credit.", nullptr},
        {"no such month", {"", "", "", "19961301"}, "strip280: the credit.", nullptr},
        {"not digits", {"", "", "", "1996-3-1"}, "strip280: the credit.", nullptr},
        {"markup", {"</title><script>", "\"q\" & 'a'", "<!--", ""},
         "strip280: the credit. Title: &lt;/title&gt;&lt;script&gt;. Author: &quot;q&quot; &amp; &#39;a&#39;. "
         "Group: &lt;!--.",
         "<p id=\"program-facts\">&lt;!--</p>"},
    };
    KitProgram program = Strip280Program();
    program.credit = "the credit";
    const KitCapacity capacity{99, 7920};
    KitProgram kit;
    kit.name = "kit";
    // The page has both marked parts, the words in the head and the data in the body, and one call
    // of ReplacePageData must renew both.
    const std::string kitPage = "<head>\n" + art::PageWordsBlock(kit) + "\n</head><body>" +
                                art::PageDataBlock(Strip280Program(), capacity) + "</body>";
    for (const Case& c : cases) {
        const std::string page = art::ReplacePageData(kitPage, program, "page.html", c.info);
        const std::string words = std::string(art::PageWordsBegin) + "\n<title>strip280: the credit</title>\n" +
                                  "<meta name=\"description\" content=\"" + c.description + "\">\n" +
                                  "<meta property=\"og:title\" content=\"strip280: the credit\">\n" +
                                  "<meta property=\"og:description\" content=\"" + c.description + "\">\n" +
                                  "<meta property=\"og:type\" content=\"website\">\n" + art::PageWordsEnd;
        // The 7 is the length of "<head>\n". The whole start of the page is compared, so a
        // leftover of the kit's own words or a change in their order fails.
        EXPECT_EQ(page.substr(0, words.size() + 7), "<head>\n" + words) << c.what;
        EXPECT_EQ(page.find("<script>"), std::string::npos) << c.what;
        const std::size_t facts = page.find("<p id=\"program-facts\">");
        if (c.facts == nullptr) {
            EXPECT_EQ(facts, std::string::npos) << c.what;
        } else {
            EXPECT_NE(page.find(c.facts), std::string::npos) << c.what;
        }
    }
    // The title is the name alone where the credit line is empty or the name.
    for (const char* credit : {"", "strip280"}) {
        program.credit = credit;
        EXPECT_NE(art::ReplacePageData(kitPage, program, "page.html").find("<title>strip280</title>"), std::string::npos);
    }
    // A page without marked words keeps its head; one with a broken mark is refused.
    const std::string bare = "<head><title>mine</title></head>" + art::PageDataBlock(Strip280Program(), capacity);
    EXPECT_EQ(art::ReplacePageData(bare, program, "page.html").find("<head><title>mine</title></head>"), 0u);
    // The begin mark has no end mark after it, so the extent of the words is unknown. That is an
    // error, unlike a page with no mark at all.
    EXPECT_THROW(art::ReplacePageData(std::string(art::PageWordsBegin) + bare, program, "page.html"), art::ArtError);
}

}  // namespace
