// The exit screen after Esc: whatever the start-up colours, cursor shape and
// view offset, the same cleared screen with the dark grey credit line.
#include <gtest/gtest.h>

#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/exit_screen_check.h"

namespace {

using namespace scenario;

// One start-up state and the keys typed before the end. The test appends Esc itself, so script
// holds only what happens earlier and may be empty.
struct ExitCase {
    const char* name;
    const viewer::ViewerConfig* program;
    std::uint8_t cursorAttribute;  // under the cursor at start-up
    std::uint16_t cursorShape;
    Script script;
    // Matches cursorAttribute without its top bit, the blink bit: starting on 0x9F must give a
    // screen in 0x1F.
    std::uint8_t screenAttribute;  // of the cleared screen
};

// GoogleTest finds this by argument lookup and prints the name of a failing case instead of its
// raw bytes.
void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class ExitScreen : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitScreen, IsClearedWithTheCreditLineInDarkGrey) {
    const ExitCase& c = GetParam();
    model::PowerOn powerOn;
    powerOn.cursorAttribute = c.cursorAttribute;
    powerOn.cursorShape = c.cursorShape;
    // Far from where the cursor must end, so the position checked below cannot be left over from
    // start-up.
    powerOn.cursorRow = 20;
    powerOn.cursorColumn = 70;
    Script script = c.script;
    script.push_back(Keys({key::Esc}));
    const Outcome outcome = scenario::Run(powerOn, script, NativeRunner(*c.program));
    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    EXPECT_TRUE(fixture::ShowsExitScreen(outcome.colourText, 80, 25, c.screenAttribute));
    // Row in the high byte, column in the low byte: row 1, column 0, the line under the credit
    // text. As a character address that is 1 * 80 + 0 = 80, or 0x0050, split over the two
    // registers below.
    EXPECT_EQ(outcome.cursorWord, 0x0100);
    EXPECT_EQ(outcome.crtc[2], 0x00);  // hardware cursor at character address 80
    EXPECT_EQ(outcome.crtc[3], 0x50);
    EXPECT_EQ(outcome.cursorShape, 0x0506);
    EXPECT_EQ(outcome.crtc[0], 0x05);
    EXPECT_EQ(outcome.crtc[1], 0x06);
    EXPECT_EQ(outcome.breakVector, (pc::FarPointer{0xF000, 0xFF53}));
    EXPECT_EQ(outcome.beeps, 0u);
}

// The last two rows press Right more often than the strip has steps, so Esc arrives with the view
// held at its highest offset.
const ExitCase ExitCases[] = {
    {"white_on_blue", &Strip280Config, 0x1F, 0x0607, {}, 0x1F},
    {"blinking_white_on_blue_loses_blink", &Strip280Config, 0x9F, 0x0607, {}, 0x1F},
    {"black_on_grey", &Strip280Config, 0x70, 0x0607, {}, 0x70},
    {"grey_on_black", &Strip240Config, 0x07, 0x0607, {}, 0x07},
    {"started_with_hidden_cursor", &Strip280Config, 0x07, 0x2000, {}, 0x07},
    {"started_with_block_cursor", &Strip240Config, 0x4E, 0x000F, {}, 0x4E},
    {"after_panning", &Strip280Config, 0x1F, 0x0607, OneByOne(key::Right, 57), 0x1F},
    {"at_the_right_end", &Strip280Config, 0x1F, 0x0607, OneByOne(key::Right, 210), 0x1F},
    {"strip240_at_the_right_end", &Strip240Config, 0x2E, 0x0607, OneByOne(key::Right, 90), 0x2E},
};

INSTANTIATE_TEST_SUITE_P(Programs, ExitScreen, testing::ValuesIn(ExitCases),
                         [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

}  // namespace
