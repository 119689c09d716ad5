// Strip composition: which page column lands in which strip column.
#include <gtest/gtest.h>

#include <algorithm>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/view_check.h"

namespace {

using namespace scenario;

// Runs both programs on fixture pages and compares the composed strip with the cells the fixture
// predicts. Each test takes a program's config through WithFixturePages, lets a run build the
// strip and only then reads it, either from the config's strip buffer or, after Right presses,
// from the colour text buffer. An empty script is enough for the former, because the strip is
// complete by the time the program waits for a key.
TEST(BuildStrip, JoinsTheLeftPartsOfThePagesAndIgnoresTheHeaders) {
    for (const viewer::ViewerConfig* program : {&Strip280Config, &Strip240Config}) {
        const fixture::FixtureProgram fixture = fixture::WithFixturePages(*program);
        const Outcome outcome = scenario::Run(model::PowerOn{}, {}, NativeRunner(fixture.config));
        ASSERT_EQ(outcome.exitCode, Outcome::StillRunning);
        const std::uint8_t* strip = fixture.config.strip;
        for (int row = 0; row < 25; ++row)
            for (int x = 0; x < fixture.config.stripWidth; ++x) {
                // Cells are two bytes each, row after row: at width 280, row 1 starts at byte 560.
                const int at = 2 * (fixture.config.stripWidth * row + x);
                const std::uint16_t cell = static_cast<std::uint16_t>(strip[at] | (strip[at + 1] << 8));
                ASSERT_EQ(cell, fixture::StripCell(fixture.config, row, x)) << "row " << row << " strip column " << x;
            }
    }
}

TEST(BuildStrip, LastColumnsComeFromTheRightPageColumns) {
    struct Case {
        const viewer::ViewerConfig* program;
        int stripColumn;
        int page;
        int pageColumn;
    };
    // Pages are 80 columns apart in the strip, so column 279 is 3 * 80 + 39 and column 239 is 2 *
    // 80 + 79.
    const Case cases[] = {
        {&Strip280Config, 0, 0, 0},    {&Strip280Config, 80, 1, 0},
        {&Strip280Config, 240, 3, 0},  {&Strip280Config, 279, 3, 39},  // the fourth page gives only its columns 0-39
        {&Strip240Config, 239, 2, 79},
    };
    for (const Case& c : cases) {
        const fixture::FixtureProgram fixture = fixture::WithFixturePages(*c.program);
        scenario::Run(model::PowerOn{}, {}, NativeRunner(fixture.config));
        for (int row : {0, 12, 24}) {
            const int at = 2 * (fixture.config.stripWidth * row + c.stripColumn);
            const std::uint16_t cell =
                static_cast<std::uint16_t>(fixture.config.strip[at] | (fixture.config.strip[at + 1] << 8));
            // The expected cell comes from the page and column spelled out in the table, so this
            // check does not go through StripCell.
            EXPECT_EQ(cell, fixture::CellOf(c.page, row, c.pageColumn)) << "strip column " << c.stripColumn;
        }
    }
}

TEST(BuildStrip, TheRightmostViewStopsOneColumnShortOfTheStripEnd) {
    // strip280 at 199 shows strip columns 199-278; strip240 at 159 shows 159-238.
    struct Case {
        const viewer::ViewerConfig* program;
        int rights;
        int lastShown;
    };
    // 250 presses run past strip280's stop at 199. The last column shown is the stop plus 79: 278
    // and 238, each one less than the strip's final column.
    for (const Case& c : {Case{&Strip280Config, 250, 278}, Case{&Strip240Config, 100, 238}}) {
        const fixture::FixtureProgram fixture = fixture::WithFixturePages(*c.program);
        const Outcome end =
            scenario::Run(model::PowerOn{}, OneByOne(key::Right, c.rights), NativeRunner(fixture.config));
        for (int row = 0; row < 25; ++row)
            EXPECT_EQ(end.ColourCell(row, 79), fixture::StripCell(fixture.config, row, c.lastShown));
    }
}

TEST(BuildStrip, TakesEveryPageAsEightyByTwentyFiveWhateverItsHeaderSays) {
    // Header words that ask for less than the page gives the strip: width 16,
    // depth 5, length 160. The strip still takes each page's full columns.
    for (const viewer::ViewerConfig* program : {&Strip280Config, &Strip240Config}) {
        fixture::FixtureProgram fixture = fixture::WithFixturePages(*program);
        for (int page = 0; page < fixture.config.pageCount; ++page) {
            // Each record begins with its header, so only these bytes change and the cells after
            // them stay as the fixture made them. This has to happen before the run, which
            // composes the strip.
            std::uint8_t* header = fixture.records.data() + page * viewer::PageRecordBytes;
            // Three words, low byte first.
            const std::uint8_t small[viewer::PageHeaderBytes] = {16, 0, 5, 0, 160, 0};
            std::copy(small, small + viewer::PageHeaderBytes, header);
        }
        const Outcome outcome = scenario::Run(model::PowerOn{}, {}, NativeRunner(fixture.config));
        ASSERT_EQ(outcome.exitCode, Outcome::StillRunning);
        // Rows 0 and 4 lie within the header's depth of 5, rows 5 and 24 beyond it, so a strip cut
        // off at that depth would fail on the later pair.
        for (int row : {0, 4, 5, 24})
            for (int x = 0; x < fixture.config.stripWidth; ++x) {
                const int at = 2 * (fixture.config.stripWidth * row + x);
                const std::uint16_t cell =
                    static_cast<std::uint16_t>(fixture.config.strip[at] | (fixture.config.strip[at + 1] << 8));
                ASSERT_EQ(cell, fixture::StripCell(fixture.config, row, x)) << "row " << row << " strip column " << x;
            }
    }
}

}  // namespace
