// Start-up in the modes the console keeps or replaces, seen through the exit
// screen that the program leaves and the console state it settles.
#include <gtest/gtest.h>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/console_run.h"
#include "tests/engine/exit_screen_check.h"
#include "tests/engine/view_check.h"

namespace {

using namespace scenario;

// Starts the console on a modelled PC from a table of power-on states and checks what it settles
// on. Each ModeCase goes through PowerOnFor into two tests: one copies console::Screen out through
// a callback given to RunConsole, the other runs strip280 through one Right and Esc and inspects
// the screen, cursor and CRTC values left behind. A last test, outside the table, checks that mode
// 7 splits the view and the text between two buffers.
struct ModeCase {
    const char* name;
    std::uint8_t mode;
    std::uint8_t rows;
    bool fontService;
    // What the console settles on.
    std::uint8_t modeAfter;
    console::WindowBounds window;
    // The table expects 1 only where there is no font service and the final mode is not 7.
    std::uint8_t avoidSnow;
    std::uint8_t attribute;  // console::Screen.CurrentAttribute from the cell under the cursor
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

// The window is zero-based and inclusive, so 43 rows give a bottom of 42, and modes 0 and 1 give a
// right edge of 39.
const ModeCase ModeCases[] = {
    {"mode_3_vga", 3, 25, true, 3, {0, 0, 79, 24}, 0, 0x1E},
    {"mode_3_vga_50_rows", 3, 50, true, 3, {0, 0, 79, 49}, 0, 0x1E},
    {"mode_3_ega_43_rows", 3, 43, true, 3, {0, 0, 79, 42}, 0, 0x1E},
    {"mode_3_cga", 3, 25, false, 3, {0, 0, 79, 24}, 1, 0x1E},
    {"mode_0_cga", 0, 25, false, 0, {0, 0, 39, 24}, 1, 0x1E},
    {"mode_1_vga", 1, 25, true, 1, {0, 0, 39, 24}, 0, 0x1E},
    {"mode_7_vga", 7, 25, true, 7, {0, 0, 79, 24}, 0, 0x1E},
    {"mode_7_mda", 7, 25, false, 7, {0, 0, 79, 24}, 0, 0x1E},
    // Graphics: mode 3 is set first, so the attribute comes from the new screen.
    {"mode_4_graphics", 4, 25, false, 3, {0, 0, 79, 24}, 1, 0x07},
    {"mode_13h_graphics", 0x13, 25, true, 3, {0, 0, 79, 24}, 0, 0x07},
};

model::PowerOn PowerOnFor(const ModeCase& c) {
    model::PowerOn powerOn;
    powerOn.videoMode = c.mode;
    powerOn.textRows = c.rows;
    powerOn.fontService = c.fontService;
    // Bit 7 is set on purpose: the kept text modes expect 0x1E, which is 0x9E without it.
    powerOn.cursorAttribute = 0x9E;
    powerOn.cursorRow = 2;
    powerOn.cursorColumn = 3;
    powerOn.videoControl = 0x61;
    return powerOn;
}

class StartUp : public testing::TestWithParam<ModeCase> {};

TEST_P(StartUp, SettlesModeWindowAndWriteMethod) {
    const ModeCase& c = GetParam();
    model::Machine machine(PowerOnFor(c));
    // Static because the callback captures nothing and can still write to these.
    static console::WindowBounds window;
    static std::uint8_t avoidSnow, attribute;
    fixture::RunConsole(machine, [] {
        window = console::Screen.ConsoleWindow;
        avoidSnow = console::Screen.AvoidSnow;
        attribute = console::Screen.CurrentAttribute;
    });
    EXPECT_EQ(machine.VideoMode(), c.modeAfter);
    EXPECT_EQ((std::array<int, 4>{window.left, window.top, window.right, window.bottom}),
              (std::array<int, 4>{c.window.left, c.window.top, c.window.right, c.window.bottom}));
    EXPECT_EQ(avoidSnow, c.avoidSnow);
    EXPECT_EQ(attribute, c.attribute);
    // Only a mode change clears the video control byte's bit 0.
    const std::uint8_t control = machine.Byte(pc::BiosDataSegment, pc::BdaVideoControl);
    // The control byte is compared only with the font service present: mode 13h turns 0x61 into
    // 0x60, while mode 3 keeps 0x61.
    if (c.fontService) {
        EXPECT_EQ(control, c.modeAfter == c.mode ? 0x61 : 0x60);
    }
    // Without a mode change nothing is written and the cursor stays.
    if (c.modeAfter == c.mode) {
        EXPECT_EQ(machine.CursorWord(), 0x0203);
    }
}

TEST_P(StartUp, LeavesTheExitScreenInTheConsolesOwnBuffer) {
    const ModeCase& c = GetParam();
    const Outcome outcome =
        scenario::Run(PowerOnFor(c), {Keys({key::Right}), Keys({key::Esc})}, NativeRunner(Strip280Config));
    ASSERT_EQ(outcome.exitCode, 0) << Describe(outcome);
    EXPECT_EQ(outcome.videoMode, c.modeAfter);
    const int columns = c.window.right + 1;
    const int rows = c.window.bottom + 1;
    const std::vector<std::uint8_t>& buffer = c.modeAfter == 7 ? outcome.monoText : outcome.colourText;
    EXPECT_TRUE(fixture::ShowsExitScreen(buffer, columns, rows, c.attribute));
    // The credit line of 53 characters wraps on a 40-column screen.
    const int cursorRow = columns == 40 ? 2 : 1;
    // The row is in the high byte and the column, 0, in the low one.
    EXPECT_EQ(outcome.cursorWord, cursorRow << 8);
    // The CRTC pair holds the cursor as a cell count from the screen's start: 1 * 80 and 2 * 40
    // both give 80.
    EXPECT_EQ((outcome.crtc[2] << 8) | outcome.crtc[3], cursorRow * columns);
    EXPECT_EQ(outcome.cursorShape, 0x0506);
}

INSTANTIATE_TEST_SUITE_P(Console, StartUp, testing::ValuesIn(ModeCases),
                         [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(StartUp, Mode7DrawsTheViewIntoTheColourBufferAndTextIntoTheMonoBuffer) {
    const fixture::FixtureProgram program = fixture::WithFixturePages(Strip280Config);
    model::PowerOn powerOn;
    powerOn.videoMode = 7;
    // One Right puts the view at offset 1, and Break ends the run with 255, so the buffers show
    // the view and the ^C together.
    const Outcome outcome = scenario::Run(powerOn, {Keys({key::Right}), Break()}, NativeRunner(program.config));
    ASSERT_EQ(outcome.exitCode, 255);
    EXPECT_TRUE(fixture::ShowsView(outcome, program.config, 1));
    EXPECT_EQ(outcome.MonoCell(0, 0), 0x0700 | '^');
    EXPECT_EQ(outcome.MonoCell(0, 1), 0x0700 | 'C');
    EXPECT_EQ(outcome.MonoCell(0, 2), 0x0720);  // cleared by BuildStrip
}

}  // namespace
