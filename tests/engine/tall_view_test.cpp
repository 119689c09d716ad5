// The made programs' viewer on art taller than the screen: where each
// scenario leaves the view and how many views it drew, the drain rule with
// the new keys, the edges and the letters; the grid of pages joined into the
// art; and art of 25 rows moved only by Left and Right.
#include <gtest/gtest.h>

#include "tests/scenario/tall_art.h"

namespace {

using namespace scenario;

// DrawView writes the buffer's first row once per view.
int Draws(const Outcome& outcome) {
    int draws = 0;
    for (const Event& event : outcome.record)
        if (event.IsStore(pc::ColourTextSegment, 0) && event.count == 160) ++draws;
    return draws;
}

testing::AssertionResult ShowsArtView(const Outcome& outcome, int rowOffset, int columnOffset) {
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) {
            const std::uint16_t want = ArtCell(rowOffset + row, columnOffset + column);
            const std::uint16_t have = outcome.ColourCell(row, column);
            if (want != have)
                return testing::AssertionFailure()
                       << "view at row " << rowOffset << ", column " << columnOffset << ": screen row " << row
                       << " column " << column << " holds " << std::hex << have << ", want " << want;
        }
    return testing::AssertionSuccess();
}

class TallView : public testing::TestWithParam<TallScenario> {};

TEST_P(TallView, LeavesTheViewWhereTheKeysPutIt) {
    const TallScenario& c = GetParam();
    const Outcome outcome = scenario::Run(model::PowerOn{}, c.script, ArtRunner(ArtOf(c.shape).config));
    EXPECT_FALSE(outcome.stepsLeft);
    ASSERT_EQ(outcome.exitCode, c.exitCode) << Describe(outcome);
    EXPECT_EQ(Draws(outcome), c.draws);
    if (c.exitCode == Outcome::StillRunning) {
        EXPECT_TRUE(ShowsArtView(outcome, c.rowOffset, c.columnOffset));
        EXPECT_EQ(outcome.cursorShape, 0x2607);
    } else if (c.exitCode == 0) {
        EXPECT_EQ(outcome.ColourCell(0, 0), 0x0854);  // the credit line's "T" in dark grey
    }
}

INSTANTIATE_TEST_SUITE_P(MadePrograms, TallView, testing::ValuesIn(TallScenarios()),
                         [](const testing::TestParamInfo<TallScenario>& info) { return info.param.name; });

TEST(BuildArt, JoinsTheGridOfPagesRowByRowAndIgnoresTheHeaders) {
    for (TallShape shape : {TallShape::Tall80x100, TallShape::Both160x50, TallShape::Rows26, TallShape::Wide160x25}) {
        const TallArt& art = ArtOf(shape);
        scenario::Run(model::PowerOn{}, {}, ArtRunner(art.config));
        for (int y = 0; y < art.rows; ++y)
            for (int x = 0; x < art.width; ++x) {
                const std::size_t at = static_cast<std::size_t>(2 * (y * art.width + x));
                const std::uint16_t cell = static_cast<std::uint16_t>(art.strip[at] | (art.strip[at + 1] << 8));
                ASSERT_EQ(cell, ArtCell(y, x)) << ShapeName(shape) << ": row " << y << " column " << x;
            }
    }
}

// Every view of the tall art from the top to the bottom, by Down: each row
// of every page row reaches the screen's top row once.
TEST(TallView, DownWalksEveryRowToTheBottom) {
    const TallArt& art = ArtOf(TallShape::Tall80x100);
    for (int presses : {24, 25, 26, 49, 50, 75, 76}) {
        const Outcome outcome = scenario::Run(model::PowerOn{}, OneByOne(key::Down, presses), ArtRunner(art.config));
        EXPECT_TRUE(ShowsArtView(outcome, std::min(presses, 75), 0)) << presses << " presses";
    }
}

}  // namespace
