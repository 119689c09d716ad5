// Ctrl-Break ends the program with "^C" over the view and exit code 255,
// wherever it comes, and puts the saved Ctrl-Break vector back.
#include <gtest/gtest.h>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/exit_screen_check.h"
#include "tests/engine/view_check.h"

namespace {

using namespace scenario;

constexpr std::uint8_t StartAttribute = 0x9F;  // blinking white on blue under the cursor
constexpr std::uint8_t ConsoleAttribute = 0x1F;

model::PowerOn StartUp() {
    model::PowerOn powerOn;
    powerOn.cursorAttribute = StartAttribute;
    powerOn.cursorRow = 5;
    powerOn.cursorColumn = 9;
    return powerOn;
}

struct BreakCase {
    const char* name;
    Script script;
    int offset;  // the view left on the screen
};

void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }

class CtrlBreakWhileViewing : public testing::TestWithParam<BreakCase> {};

TEST_P(CtrlBreakWhileViewing, LeavesTheViewWithCaretC) {
    const BreakCase& c = GetParam();
    const fixture::FixtureProgram program = fixture::WithFixturePages(Strip280Config);
    const Outcome outcome = scenario::Run(StartUp(), c.script, NativeRunner(program.config));
    ASSERT_EQ(outcome.exitCode, 255) << Describe(outcome);
    EXPECT_FALSE(outcome.stepsLeft);
    EXPECT_TRUE(fixture::ShowsView(outcome, program.config, c.offset, {0, 1}));
    EXPECT_EQ(outcome.ColourCell(0, 0), (ConsoleAttribute << 8) | '^');
    EXPECT_EQ(outcome.ColourCell(0, 1), (ConsoleAttribute << 8) | 'C');
    EXPECT_EQ(outcome.cursorWord, 0x0100);   // start of the second row; nothing scrolled
    EXPECT_EQ(outcome.cursorShape, 0x2607);  // still hidden
    EXPECT_EQ(outcome.queuedKeys, 0u);
    EXPECT_EQ(outcome.breakVector, (pc::FarPointer{0xF000, 0xFF53}));
}

const BreakCase BreakCases[] = {
    {"at_the_first_view", {Break()}, 0},
    {"after_panning", {Keys({key::Right}), Keys({key::Right}), Break()}, 2},
    // The keyboard drops what is queued when Ctrl-Break is pressed.
    {"with_keys_queued", {Keys({key::Right}), Step{Trigger{}, {key::Right, key::Right, key::Esc}, true}}, 1},
    // The drawing under way is finished first.
    {"while_drawing", {Keys({key::Right}), BreakAt(AtVideoWrite(12 * 160, 1))}, 1},
    // A second press before the next read changes nothing.
    {"pressed_twice", {Keys({key::Right}), Break(), BreakAt(AtService(pc::KeyboardService, pc::keyboard::ReadKey))}, 1},
};

INSTANTIATE_TEST_SUITE_P(Strip280, CtrlBreakWhileViewing, testing::ValuesIn(BreakCases),
                         [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(CtrlBreak, AfterEscFollowsTheCreditLineInDarkGrey) {
    const Outcome outcome = scenario::Run(
        StartUp(), {Keys({key::Esc}), BreakAt(AtService(pc::VideoService, pc::video::SetCursorShape, 0x0506))},
        NativeRunner(Strip280Config));
    ASSERT_EQ(outcome.exitCode, 255) << Describe(outcome);
    std::vector<std::uint8_t> screen = outcome.colourText;
    // Row 1 starts with "^C" in the credit line's colour; all else is the exit screen.
    EXPECT_EQ(outcome.ColourCell(1, 0), 0x1800 | '^');
    EXPECT_EQ(outcome.ColourCell(1, 1), 0x1800 | 'C');
    screen[160] = screen[162] = 0x20;
    screen[161] = screen[163] = ConsoleAttribute;
    EXPECT_TRUE(fixture::ShowsExitScreen(screen, 80, 25, ConsoleAttribute));
    EXPECT_EQ(outcome.cursorWord, 0x0200);
    EXPECT_EQ(outcome.cursorShape, 0x0506);
    EXPECT_EQ(outcome.breakVector, (pc::FarPointer{0xF000, 0xFF53}));
}

TEST(CtrlBreak, AfterTheStreamsAreClosedHasNoEffect) {
    const Outcome outcome =
        scenario::Run(StartUp(), {Keys({key::Esc}), BreakAt(AtService(pc::DosService, pc::dos::SetVector))},
                      NativeRunner(Strip280Config));
    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    EXPECT_FALSE(outcome.stepsLeft);
    EXPECT_TRUE(fixture::ShowsExitScreen(outcome.colourText, 80, 25, ConsoleAttribute));
    EXPECT_EQ(outcome.cursorWord, 0x0100);
}

TEST(CtrlBreak, BeforeTheHookIsInstalledIsNotTheProgramsBusiness) {
    // Pressed before ConsoleInit installs the hook: the BIOS default handler
    // ignores it and the queued 0000h reads as byte 3, which changes nothing.
    const fixture::FixtureProgram program = fixture::WithFixturePages(Strip280Config);
    const Outcome outcome =
        scenario::Run(StartUp(), {BreakAt(AtService(pc::VideoService, pc::video::GetMode)), Keys({key::Right})},
                      NativeRunner(program.config));
    EXPECT_EQ(outcome.exitCode, Outcome::StillRunning) << Describe(outcome);
    EXPECT_TRUE(fixture::ShowsView(outcome, program.config, 1));
}

}  // namespace
