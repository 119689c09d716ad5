// The kit program: a block written from a shipped program's configuration
// gives that program's outcome in every shared scenario, on the made
// programs' viewer; a damaged block stays inside the kit's storage.
#include <gtest/gtest.h>

#include <algorithm>

#include "programs/kit/kit_program.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/scenario/shared_scenarios.h"
#include "tests/scenario/tall_art.h"
#include "tools/make/kit_image.h"

namespace {

// Encodes for the storage's own capacity and overwrites the one block that the tests here share.
// Call it before ConfigFromBlock, or the configuration comes from whatever an earlier test left
// there.
void WriteBlock(const art::KitProgram& program) {
    const art::KitCapacity capacity{kit::Storage.maxPages, kit::Storage.maxCells};
    const std::vector<std::uint8_t> block = art::EncodeKitBlock(program, capacity, "test kit");
    std::copy(block.begin(), block.end(), kit::Storage.block);
}

// The shipped configuration runs through NativeRunner and the one read back from the block through
// ArtRunner, so a difference can come from the encoding, the decoding or the viewer.
TEST(KitProgram, BlockOfAShippedProgramGivesItsOutcomeInEveryScenario) {
    for (const scenario::NamedScenario& named : scenario::SharedScenarios()) {
        const bool is280 = named.program == scenario::Program::Strip280;
        const viewer::ViewerConfig& shipped = is280 ? Strip280Config : Strip240Config;
        WriteBlock(art::KitProgramOfConfig(shipped, is280 ? "strip280" : "strip240"));
        const viewer::ViewerConfig made = kit::ConfigFromBlock(kit::Storage);
        EXPECT_EQ(made.maxViewOffset, shipped.maxViewOffset);
        EXPECT_EQ(made.stripWidth, shipped.stripWidth);
        const scenario::Outcome shippedOutcome =
            scenario::Run(named.powerOn, named.script, scenario::NativeRunner(shipped));
        // Compared as text first, because a mismatch then prints both descriptions, while the full
        // comparison below yields only true or false.
        const auto expected = scenario::Describe(shippedOutcome);
        const auto seen = scenario::Run(named.powerOn, named.script, scenario::ArtRunner(made));
        EXPECT_EQ(scenario::Describe(seen), expected) << named.name;
        // The same screens, service calls, port accesses and stores, in order.
        EXPECT_TRUE(seen == shippedOutcome) << named.name;
    }
}

// A block of tall art's grid of pages: the same outcome, screens, calls and
// stores, as the art's own configuration in every tall scenario.
TEST(KitProgram, BlockOfTallArtGivesItsOutcomeInEveryTallScenario) {
    // Both runs use ArtRunner and the default power-on state, which leaves the configuration as
    // the only difference.
    for (const scenario::TallScenario& named : scenario::TallScenarios()) {
        const viewer::ViewerConfig& art = scenario::ArtOf(named.shape).config;
        art::KitProgram program = art::KitProgramOfConfig(art, "tall");
        // Checks the step from configuration to kit program by itself; the checks after
        // ConfigFromBlock cover the way through the block as well.
        EXPECT_EQ(program.rows, art.rows);
        WriteBlock(program);
        const viewer::ViewerConfig made = kit::ConfigFromBlock(kit::Storage);
        EXPECT_EQ(made.rows, art.rows);
        EXPECT_EQ(made.pageRows, art.pageRows);
        const scenario::Outcome expected = scenario::Run({}, named.script, scenario::ArtRunner(art));
        const scenario::Outcome seen = scenario::Run({}, named.script, scenario::ArtRunner(made));
        EXPECT_TRUE(seen == expected) << named.name << ": " << scenario::Describe(seen);
    }
}

// Stores the low 16 bits, low byte first: 0x7FFF becomes FF 7F. Higher bits are dropped, and a
// field read as signed sees 0x8000 as -32768.
void PutWord(std::uint8_t* block, int at, int value) {
    block[at] = static_cast<std::uint8_t>(value);
    block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Whatever a block holds, the configuration stays inside the storage, and
// the program runs on it (under the sanitizers) to every corner of the art.
TEST(KitProgram, DamagedBlockStaysInsideTheStorage) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture and reach the block only
        // through their argument.
        void (*damage)(std::uint8_t* block);
    };
    const Case cases[] = {
        {"every field past its range",
         [](std::uint8_t* block) {
             PutWord(block, kit::PageCountAt, 0xFFFF);
             block[kit::PageColumnsAt] = 200;  // past a page's width
             PutWord(block, kit::MaxViewOffsetAt, 0x7FFF);
             PutWord(block, kit::PanStepAt, 0);
             block[kit::CreditAt] = 250;
         }},
        {"no rows of pages", [](std::uint8_t* block) { PutWord(block, kit::PagesDownAt, 0); }},
        {"more rows of pages and art rows than pages",
         [](std::uint8_t* block) {
             PutWord(block, kit::PagesDownAt, 0xFFFF);
             PutWord(block, kit::RowsAt, 0xFFFF);
         }},
        {"a grid wider and taller than the storage",
         [](std::uint8_t* block) {
             // Here the product matters: two rows of pages, each page 80 columns wide, and 50 art
             // rows ask for maxPages / 2 * 80 * 50 cells, to be held against maxCells.
             PutWord(block, kit::PageCountAt, kit::Storage.maxPages);
             PutWord(block, kit::PagesDownAt, 2);
             for (int page = 0; page < kit::Storage.maxPages; ++page) block[kit::PageColumnsAt + page] = 80;
             PutWord(block, kit::RowsAt, 50);
         }},
        {"pages that make no grid",
         [](std::uint8_t* block) {
             // Seven pages cannot fill two equal rows, and two rows of pages hold 50 art rows, far
             // fewer than 2000.
             PutWord(block, kit::PageCountAt, 7);
             PutWord(block, kit::PagesDownAt, 2);
             PutWord(block, kit::RowsAt, 2000);
         }},
        {"a negative highest offset", [](std::uint8_t* block) { PutWord(block, kit::MaxViewOffsetAt, 0x8000); }},
        {"no pages", [](std::uint8_t* block) { PutWord(block, kit::PageCountAt, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good block is written anew for each case, so damage from the case before does not
        // carry over and only the named fields are wrong.
        WriteBlock(art::KitProgramOfConfig(Strip280Config, "strip280"));
        c.damage(kit::Storage.block);
        const viewer::ViewerConfig made = kit::ConfigFromBlock(kit::Storage);
        EXPECT_LE(made.pageCount, kit::Storage.maxPages);
        const int down = viewer::PageRowsOf(made);
        const int across = viewer::PagesAcrossOf(made);
        // The pages must form a full grid. With a remainder, the last row would lack pages that
        // the viewer expects to find.
        EXPECT_EQ(made.pageCount, across * down);
        int width = 0;
        for (int page = 0; page < across; ++page) width += made.pageColumns[page];
        // Less or equal, not equal: the strip is never narrower than the 80 column screen, even
        // when its pages add up to less.
        EXPECT_LE(width, made.stripWidth);
        EXPECT_GE(made.stripWidth, 80);
        EXPECT_LE(viewer::ArtRowsOf(made), 25 * down);
        // The cast comes first so that the multiplication is done in long.
        EXPECT_LE(static_cast<long>(made.stripWidth) * viewer::ArtRowsOf(made), kit::Storage.maxCells);
        EXPECT_GE(made.maxViewOffset, 0);
        // The rightmost view still needs 80 columns of strip: a strip of exactly 80 allows offset
        // 0 and nothing more.
        EXPECT_LE(made.maxViewOffset, made.stripWidth - 80);
        // With a step of 0 the arrow keys would leave the view where it is.
        EXPECT_GE(made.panStep, 1);
        // The first byte of the credit line is its length, which the first case sets to 250.
        EXPECT_LE(made.creditLine[0], kit::CreditCapacity);
        // Runs the viewer on the repaired configuration; Esc must still bring it to a normal end.
        const scenario::Outcome outcome =
            scenario::Run({}, {scenario::Keys({scenario::key::End}), scenario::Keys({scenario::key::Esc})},
                          scenario::ArtRunner(made));
        EXPECT_EQ(outcome.exitCode, 0);
    }
}

// A .COM file ends after the records its art uses: the rest of the block,
// whatever memory held there, is cleared at start.
TEST(KitProgram, RecordsPastThePageCountAreCleared) {
    WriteBlock(art::KitProgramOfConfig(Strip240Config, "strip240"));
    std::uint8_t* block = kit::Storage.block;
    // The 3 is the page count of strip240 and must follow it if that art changes.
    const long used = kit::UsedBlockBytes(kit::Storage.maxPages, 3);
    const long end = kit::BlockBytes(kit::Storage.maxPages);
    // A non-zero filler, so that the zeros found afterwards must have been written by
    // ConfigFromBlock and not by the encoder.
    std::fill(block + used, block + end, 0xAA);
    // Copied before the call, because ConfigFromBlock works on the storage in place. The copy
    // shows that clearing starts no earlier than the end of the used records.
    const std::vector<std::uint8_t> kept(block, block + used);
    // Called for its effect on the block; the configuration itself is not needed.
    kit::ConfigFromBlock(kit::Storage);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), block));
    EXPECT_TRUE(std::all_of(block + used, block + end, [](std::uint8_t byte) { return byte == 0; }));
}

}  // namespace
