// The modelled PC's own behaviour where the programs rely on it.
#include <gtest/gtest.h>

#include "model/machine.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace {

// Fills the queue from outside the program, then drains it from inside Run through the keyboard
// interrupt, so both ends of the same queue are checked. Codes 1 to 15 must come back in the order
// queued. The sixteenth is refused without pushing out an older one, and after fifteen reads the
// status call reports an empty queue through the zero flag.
TEST(KeyQueue, HoldsFifteenKeyCodesAndDropsTheRest) {
    model::Machine machine;
    for (std::uint16_t key = 1; key <= 15; ++key) EXPECT_TRUE(machine.QueueKey(key));
    EXPECT_FALSE(machine.QueueKey(16));
    EXPECT_EQ(machine.QueuedKeys(), 15u);
    machine.Run([] {
        for (std::uint16_t want = 1; want <= 15; ++want) {
            pc::Registers regs;
            regs.ax = pc::Ax(pc::keyboard::ReadKey);
            pc::CallInterrupt(pc::KeyboardService, regs);
            // A mismatch returns from the lambda only, not from the test: the remaining reads and
            // the empty check are skipped, since one lost key would make every later comparison
            // fail too.
            ASSERT_EQ(regs.ax, want);
        }
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        pc::CallInterrupt(pc::KeyboardService, regs);
        EXPECT_TRUE(regs.ZeroSet());
    });
}

TEST(KeyQueue, CtrlBreakDropsTheQueueRunsInt1BhThenQueues0000) {
    model::Machine machine;
    // The handler and the program are lambdas without captures, so what they share with the test
    // body has static storage. Statics outlive one pass of the test, hence the plain assignments
    // below instead of initialisers.
    static model::Machine* seen;
    static std::size_t queuedInHandler;
    seen = &machine;
    // 99 is more than the queue can hold, so a handler that never ran cannot pass for one that
    // found the queue empty.
    queuedInHandler = 99;
    machine.SetVector(pc::CtrlBreakVector, pc::InterruptEntry([] { queuedInHandler = seen->QueuedKeys(); }));
    // The queue is filled to its limit of fifteen, so the count of 0 in the handler and of 1
    // afterwards can only come from the old keys being dropped.
    for (int i = 0; i < 15; ++i) machine.QueueKey(0x4D00);
    machine.CtrlBreak();
    EXPECT_EQ(queuedInHandler, 0u);
    EXPECT_EQ(machine.QueuedKeys(), 1u);
    machine.Run([] {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        // The flag starts out set, so the service itself has to clear it to report the waiting
        // 0000h code.
        regs.flags = pc::Registers::ZeroFlag;
        pc::CallInterrupt(pc::KeyboardService, regs);
        EXPECT_FALSE(regs.ZeroSet());
        EXPECT_EQ(regs.ax, 0x0000);
    });
}

TEST(Dos, SetsAndGetsVectorsAndEndsTheProcess) {
    model::Machine machine;
    static bool after;
    after = false;
    EXPECT_EQ(machine.Run([] {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::dos::SetVector, pc::CtrlBreakVector);
        // Segment and offset differ, so a vector stored or returned with its halves swapped shows
        // up.
        regs.ds = 0x1234;
        regs.dx = 0x5678;
        pc::CallInterrupt(pc::DosService, regs);
        // Clears the values just passed in, so ES:BX below can only come from the service.
        regs = pc::Registers{};
        regs.ax = pc::Ax(pc::dos::GetVector, pc::CtrlBreakVector);
        pc::CallInterrupt(pc::DosService, regs);
        EXPECT_EQ(regs.es, 0x1234);
        EXPECT_EQ(regs.bx, 0x5678);
        // The end call must not return to the lambda: AL, here 2Ah, becomes the result of Run, and
        // the assignment after the call is never reached.
        regs.ax = pc::Ax(pc::dos::EndProcess, 0x2A);
        pc::CallInterrupt(pc::DosService, regs);
        after = true;
    }),
              0x2A);
    EXPECT_FALSE(after);
    EXPECT_TRUE(machine.Ended());
}

TEST(Crtc, RetraceBitChangesAndCursorRegistersFollowThePorts) {
    model::Machine machine;
    machine.Run([] {
        // Two reads in a row must differ in bit 0, so a loop that polls for either state comes to
        // an end.
        const std::uint8_t first = pc::InByte(0x3DA) & 1;
        const std::uint8_t second = pc::InByte(0x3DA) & 1;
        EXPECT_NE(first, second);
        // Each index write selects the register that the next data write fills: 01h in 0Eh is the
        // high byte and 23h in 0Fh the low byte, giving 0123h.
        pc::OutByte(0x3D4, 0x0E);
        pc::OutByte(0x3D5, 0x01);
        pc::OutByte(0x3D4, 0x0F);
        pc::OutByte(0x3D5, 0x23);
        pc::OutByte(0x3B4, 0x0F);  // no mono adapter in a colour mode
        pc::OutByte(0x3B5, 0x77);
    });
    EXPECT_EQ(machine.CrtcCursorAddress(), 0x0123);
    // The mono ports are not the CRTC's in a colour mode: both writes are recorded.
    EXPECT_EQ(machine.Unserved(), (std::vector<std::string>{"port 03B4h written", "port 03B5h written"}));
}

TEST(VideoBios, FontInformationOnlyOnEgaAndVga) {
    struct Case {
        bool fontService;
        std::uint8_t rows;
        std::uint8_t dl;
    };
    // DL is the row count less one, so 25 gives 24 and 50 gives 49. The last case keeps 50 rows
    // without the font service, and DL must stay 0.
    for (const Case& c : {Case{true, 25, 24}, Case{true, 50, 49}, Case{false, 50, 0}}) {
        model::PowerOn powerOn;
        powerOn.fontService = c.fontService;
        powerOn.textRows = c.rows;
        model::Machine machine(powerOn);
        static std::uint8_t dl;
        machine.Run([] {
            pc::Registers regs;
            regs.ax = pc::Ax(pc::video::Font, pc::video::FontInformation);
            pc::CallInterrupt(pc::VideoService, regs);
            dl = regs.dl();
        });
        EXPECT_EQ(dl, c.dl);
    }
}

// Blink off and on: INT 10h AX=1003h on an EGA/VGA, the mode control port
// (index port + 4) on a CGA class adapter; each adapter ignores or refuses
// the other's form, and a mode set turns blink on again.
TEST(VideoBios, BlinkThroughTheBiosOnEgaAndVgaAndThePortOnCgaAndMda) {
    enum Call { Bios, Port, ModeSet };
    struct Step {
        Call call;
        std::uint16_t port;  // Port
        std::uint8_t value;  // BL for Bios, the value for Port, the mode for ModeSet
    };
    struct Case {
        const char* name;
        bool fontService;
        std::uint8_t mode;
        std::vector<Step> steps;
        bool blinking;
        std::uint8_t modeSelect;  // 0040:0065 afterwards
        std::vector<std::string> unserved;
    };
    // clang-format off
    const Case cases[] = {
        {"vga_off", true, 3, {{Bios, 0, pc::video::BlinkOff}}, false, 0x09, {}},
        {"vga_off_then_on", true, 3, {{Bios, 0, pc::video::BlinkOff}, {Bios, 0, pc::video::BlinkOn}}, true, 0x29, {}},
        {"vga_mode_7_off", true, 7, {{Bios, 0, pc::video::BlinkOff}}, false, 0x09, {}},
        {"vga_mode_set_turns_blink_on", true, 3, {{Bios, 0, pc::video::BlinkOff}, {ModeSet, 0, 3}}, true, 0x29, {}},
        {"vga_other_bl_unserved", true, 3, {{Bios, 0, 0x02}}, true, 0x29, {"INT 10h function 10h (AX=1003h)"}},
        {"vga_has_no_mode_control_port", true, 3, {{Port, pc::ColourModeControlPort, 0x09}}, true, 0x29,
         {"port 03D8h written"}},
        {"cga_off", false, 3, {{Port, pc::ColourModeControlPort, 0x09}}, false, 0x29, {}},
        {"cga_off_then_on", false, 3, {{Port, pc::ColourModeControlPort, 0x09}, {Port, pc::ColourModeControlPort, 0x29}},
         true, 0x29, {}},
        {"cga_bios_call_changes_nothing", false, 3, {{Bios, 0, pc::video::BlinkOff}}, true, 0x29, {}},
        {"mda_off", false, 7, {{Port, pc::MonoModeControlPort, 0x09}}, false, 0x29, {}},
        {"mda_colour_port_unserved", false, 7, {{Port, pc::ColourModeControlPort, 0x09}}, true, 0x29,
         {"port 03D8h written"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::PowerOn powerOn;
        powerOn.fontService = c.fontService;
        powerOn.videoMode = c.mode;
        model::Machine machine(powerOn);
        EXPECT_TRUE(machine.Blinking());
        // 29h has the 20h bit set, which is blink; 09h is the same value without it.
        EXPECT_EQ(machine.Byte(pc::BiosDataSegment, pc::BdaModeSelect), 0x29);
        // Read after the machine is built, so only the steps of the case can raise it.
        const std::uint64_t before = machine.ScreenGeneration();
        // Declared without a value and assigned on the next line, because a static's initialiser
        // would run for the first case only and leave later ones replaying its steps.
        static const Case* running;
        running = &c;
        machine.Run([] {
            for (const Step& step : running->steps) {
                pc::Registers regs;
                switch (step.call) {
                    case Bios:
                        regs.ax = pc::Ax(pc::video::Palette, pc::video::ToggleBlink);
                        regs.bx = step.value;
                        pc::CallInterrupt(pc::VideoService, regs);
                        break;
                    // Writes the port alone, which is why the cga_off case ends with blink off
                    // while the copy still reads 29h.
                    case Port: pc::OutByte(step.port, step.value); break;
                    case ModeSet:
                        regs.ax = pc::Ax(pc::video::SetMode, step.value);
                        pc::CallInterrupt(pc::VideoService, regs);
                        break;
                }
            }
        });
        EXPECT_EQ(machine.Blinking(), c.blinking);
        // The port's BIOS copy is the program's to keep; the EGA/VGA BIOS keeps its own.
        EXPECT_EQ(machine.Byte(pc::BiosDataSegment, pc::BdaModeSelect), c.modeSelect);
        // Compares the whole list, so an empty one also proves that no step went unserved.
        EXPECT_EQ(machine.Unserved(), c.unserved);
        // A host repaints when the meaning of bit 7 changes.
        if (!c.blinking) {
            // Checked only for cases that end with blink off; how far the count rises is left
            // open.
            EXPECT_GT(machine.ScreenGeneration(), before);
        }
    }
}

}  // namespace
