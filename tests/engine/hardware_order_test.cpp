// What the hardware sees along the way, which the final screen does not
// show: the shared table of orders and counts on the host build, and the
// console's own orders that no whole program reaches.
#include <gtest/gtest.h>

#include "platform/pc_services.h"
#include "programs/strip240/strip240.h"
#include "programs/strip280/strip280.h"
#include "tests/engine/console_run.h"
#include "tests/scenario/hardware_order.h"

namespace {

using namespace scenario;

class HardwareOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(HardwareOrder, IsAsTheHardwareMustSeeIt) {
    const OrderCase& c = GetParam();
    const viewer::ViewerConfig& config = c.program == Program::Strip280 ? Strip280Config : Strip240Config;
    const Outcome outcome = scenario::Run(c.powerOn, c.script, NativeRunner(config));
    ASSERT_NE(outcome.exitCode, Outcome::StillRunning) << Describe(outcome);
    EXPECT_EQ(c.check(outcome.record), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, HardwareOrder, testing::ValuesIn(HardwareOrderCases()),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// A made program of iCE art: strip280's art with the flag set.
class IceColoursOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(IceColoursOrder, BlinkOffForTheRunAndOnAgainAtTheEnd) {
    const OrderCase& c = GetParam();
    viewer::ViewerConfig config = Strip280Config;
    config.iceColours = true;
    const Outcome outcome = scenario::Run(c.powerOn, c.script, ArtRunner(config));
    ASSERT_NE(outcome.exitCode, Outcome::StillRunning) << Describe(outcome);
    EXPECT_EQ(c.check(outcome.record), "");
    EXPECT_TRUE(outcome.blinking);
}

INSTANTIATE_TEST_SUITE_P(MadePrograms, IceColoursOrder, testing::ValuesIn(IceColoursOrderCases()),
                         [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

// While a made program of iCE art runs, blink is off; the shipped programs
// never touch it, in any shared scenario.
TEST(IceColours, BlinkIsOffWhileTheProgramRuns) {
    for (bool fontService : {true, false}) {
        model::PowerOn powerOn;
        powerOn.fontService = fontService;
        viewer::ViewerConfig config = Strip280Config;
        config.iceColours = true;
        const Outcome outcome = scenario::Run(powerOn, {Keys({key::Right})}, ArtRunner(config));
        EXPECT_EQ(outcome.exitCode, Outcome::StillRunning);
        EXPECT_FALSE(outcome.blinking) << (fontService ? "EGA/VGA" : "CGA");
    }
}

TEST(IceColours, ShippedProgramsNeverMakeABlinkCall) {
    for (const NamedScenario& named : SharedScenarios()) {
        const viewer::ViewerConfig& config = named.program == Program::Strip280 ? Strip280Config : Strip240Config;
        const Outcome outcome = scenario::Run(named.powerOn, named.script, NativeRunner(config));
        EXPECT_EQ(NoBlinkCall(outcome.record), "") << named.name;
        EXPECT_TRUE(outcome.blinking) << named.name;
    }
}

// Records the video services a piece of console code calls.
class ServiceWatch : public model::MachineHost {
public:
    void BeforeAccess(model::Machine&, const model::Access& access) override {
        if (access.kind == model::Access::Interrupt && access.value == pc::VideoService)
            functions.push_back(access.regs->ah());
    }
    std::vector<std::uint8_t> functions;
};

// PutCharViaBios reads the cursor, applies the rule, and sets the cursor
// with 02h also when it stays where it was.
TEST(PutCharViaBios, SetsTheCursorAfterEveryCharacterEvenWhenItStays) {
    namespace video = pc::video;
    struct Case {
        const char* name;
        int row, column;
        std::uint8_t ch;
        std::vector<std::uint8_t> functions;
    };
    const Case cases[] = {
        {"bell", 5, 5, 0x07, {video::GetCursorPosition, video::Teletype, video::SetCursorPosition}},
        {"backspace_at_the_left_edge", 5, 0, 0x08, {video::GetCursorPosition, video::SetCursorPosition}},
        {"line_feed_on_the_bottom_row",
         24,
         3,
         0x0A,
         {video::GetCursorPosition, video::ScrollUp, video::SetCursorPosition}},
        {"glyph", 5, 5, 'x', {video::GetCursorPosition, video::WriteCharacterAndAttribute, video::SetCursorPosition}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::PowerOn powerOn;
        powerOn.cursorRow = static_cast<std::uint8_t>(c.row);
        powerOn.cursorColumn = static_cast<std::uint8_t>(c.column);
        model::Machine machine(powerOn);
        ServiceWatch watch;
        static std::uint8_t ch;
        static ServiceWatch* watching;
        ch = c.ch;
        watching = &watch;
        fixture::RunConsole(machine, [] {
            model::Machine::Current()->SetHost(watching);
            console::PutCharViaBios(ch);
        });
        EXPECT_EQ(watch.functions, c.functions);
    }
}

// EndProgram closes ConsoleOutput, and closing flushes it once more, with
// the break check after it.
TEST(EndProgram, ClosesConsoleOutputWhichFlushesAndChecksForABreak) {
    struct Case {
        const char* name;
        bool breakPending;
        int exitCode;
        std::uint16_t cursorWord;
    };
    for (const Case& c : {Case{"text_left_in_the_buffer", false, 0, 0x0003},
                          Case{"break_pressed_after_the_last_check", true, 255, 0x0100}}) {
        SCOPED_TRACE(c.name);
        model::Machine machine;
        static bool breakPending;
        breakPending = c.breakPending;
        EXPECT_EQ(fixture::RunConsole(machine,
                                      [] {
                                          static const std::uint8_t bye[] = {3, 'b', 'y', 'e'};
                                          console::WriteText(bye);
                                          if (breakPending) model::Machine::Current()->CtrlBreak();
                                          console::EndProgram(0);
                                      }),
                  c.exitCode);
        EXPECT_EQ(machine.Cell(pc::ColourTextSegment, 0, 0), 0x0700 | 'b');
        EXPECT_EQ(machine.Cell(pc::ColourTextSegment, 0, 2), 0x0700 | 'e');
        EXPECT_EQ(machine.CursorWord(), c.cursorWord);
        EXPECT_FALSE(console::ConsoleOutput.open);
        EXPECT_EQ(machine.Vector(pc::CtrlBreakVector), (pc::FarPointer{0xF000, 0xFF53}));
    }
}

}  // namespace
