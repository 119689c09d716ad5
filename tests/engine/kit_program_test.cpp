// The kit program: a block written from a shipped program's configuration
// gives that program's outcome in every shared scenario, on the made
// programs' viewer; a damaged block stays inside the kit's storage.
#include <gtest/gtest.h>

#include <algorithm>

#include "programs/kit/kit_program.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/scenario/shared_scenarios.h"
#include "tools/make/kit_image.h"

namespace {

void WriteBlock(const art::KitProgram& program) {
    const art::KitCapacity capacity{kit::Storage.maxPages, kit::Storage.maxStripWidth};
    const std::vector<std::uint8_t> block = art::EncodeKitBlock(program, capacity, "test kit");
    std::copy(block.begin(), block.end(), kit::Storage.block);
}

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
        const auto expected = scenario::Describe(shippedOutcome);
        const auto seen = scenario::Run(named.powerOn, named.script, scenario::ArtRunner(made));
        EXPECT_EQ(scenario::Describe(seen), expected) << named.name;
        // The same screens, service calls, port accesses and stores, in order.
        EXPECT_TRUE(seen == shippedOutcome) << named.name;
    }
}

TEST(KitProgram, DamagedBlockStaysInsideTheStorage) {
    art::KitProgram program = art::KitProgramOfConfig(Strip280Config, "strip280");
    WriteBlock(program);
    std::uint8_t* block = kit::Storage.block;
    block[kit::PageCountAt] = 0xFF;  // 65535 pages
    block[kit::PageCountAt + 1] = 0xFF;
    block[kit::PageColumnsAt] = 200;  // past a page's width
    block[kit::MaxViewOffsetAt] = 0xFF;  // 32767
    block[kit::MaxViewOffsetAt + 1] = 0x7F;
    block[kit::PanStepAt] = 0;
    block[kit::CreditAt] = 250;
    const viewer::ViewerConfig made = kit::ConfigFromBlock(kit::Storage);
    EXPECT_LE(made.pageCount, kit::Storage.maxPages);
    EXPECT_LE(made.stripWidth, kit::Storage.maxStripWidth);
    EXPECT_GE(made.stripWidth, 80);
    EXPECT_LE(made.maxViewOffset, made.stripWidth - 80);
    EXPECT_GE(made.panStep, 1);
    EXPECT_LE(made.creditLine[0], kit::CreditCapacity);
    int width = 0;
    for (int page = 0; page < made.pageCount; ++page) width += made.pageColumns[page];
    EXPECT_LE(width, made.stripWidth);
}

}  // namespace
