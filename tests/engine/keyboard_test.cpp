// Keys as a byte stream, and Ctrl-Break at the points where it is checked.
#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_services.h"
#include "tests/engine/console_run.h"
#include "tests/scenario/scenario.h"

namespace {

using namespace scenario;

// At file scope because the functions handed to RunConsole take no arguments and capture nothing.
// Each test that reads it clears it before the run.
std::vector<std::uint8_t> delivered;

// Reads every byte available, the way the scroll loop drains.
void DrainKeys() {
    while (console::KeyAvailable()) delivered.push_back(console::NextKeyByte());
}

// Each key gets a fresh machine with just that key waiting, so the bytes delivered can only come
// from it.
TEST(NextKeyByte, DeliversTheBytesOfEachKey) {
    struct Case {
        std::uint16_t keyCode;
        std::vector<std::uint8_t> bytes;
    };
    // The leading 0 is all that tells some keys apart: Left ends in 75, the byte of a capital K,
    // Right in 77, a capital M, and Alt-] in 27, the byte of Esc. A reader that drops the 0 would
    // take one for the other.
    const Case cases[] = {
        {key::Esc, {27}},
        {key::CtrlLeftBracket, {27}},
        {key::CapitalK, {75}},
        {key::CapitalM, {77}},
        {key::SmallK, {107}},
        {key::SmallM, {109}},
        {key::Left, {0, 75}},
        {key::Right, {0, 77}},
        {key::Keypad4NumLock, {52}},
        {key::Keypad6NumLock, {54}},
        {key::AltRightBracket, {0, 27}},
        {key::CtrlC, {3}},
        {key::BreakCode, {3}},
        {key::F1, {0, 0x3B}},
    };
    for (const Case& c : cases) {
        model::PowerOn powerOn;
        powerOn.typedAhead = {c.keyCode};
        model::Machine machine(powerOn);
        delivered.clear();
        EXPECT_EQ(fixture::RunConsole(machine, DrainKeys), 0);
        EXPECT_EQ(delivered, c.bytes) << "key code " << std::hex << c.keyCode;
    }
}

// Five bytes would be too few here: Right and Left give two each and the other keys one, so six
// bytes come out, with no scan code separated from its 0.
TEST(NextKeyByte, KeepsTheOrderOfKeysTypedAhead) {
    model::PowerOn powerOn;
    powerOn.typedAhead = {key::Right, key::CapitalK, key::Left, key::Esc};
    model::Machine machine(powerOn);
    delivered.clear();
    fixture::RunConsole(machine, DrainKeys);
    EXPECT_EQ(delivered, (std::vector<std::uint8_t>{0, 77, 75, 0, 75, 27}));
}

TEST(KeyAvailable, ReportsTheScanCodeHeldBetweenTheTwoBytes) {
    model::PowerOn powerOn;
    powerOn.typedAhead = {key::Left};
    model::Machine machine(powerOn);
    // Static so that the lambda can reach it without a capture; it is cleared because it outlives
    // the run.
    static std::vector<bool> available;
    available.clear();
    fixture::RunConsole(machine, [] {
        available.push_back(console::KeyAvailable());
        console::NextKeyByte();
        // Not a result of KeyAvailable: it records that the machine's queue is already empty. The
        // true that follows can therefore only stand for the scan code still held by the console.
        available.push_back(model::Machine::Current()->QueuedKeys() == 0);
        available.push_back(console::KeyAvailable());
        console::NextKeyByte();
        available.push_back(console::KeyAvailable());
    });
    EXPECT_EQ(available, (std::vector<bool>{true, true, true, false}));
}

// A program that reads two key bytes with Ctrl-Break pressed between them.
void ReadWithBreakBetween() {
    delivered.push_back(console::NextKeyByte());
    model::Machine::Current()->CtrlBreak();
    delivered.push_back(console::NextKeyByte());
    delivered.push_back(0xEE);  // never reached
}

// The first call takes the 0 of Right. The break is pressed while 77 is still held, and the next
// call ends the program with 255 instead of handing 77 over.
TEST(CtrlBreak, BetweenTheTwoBytesEndsBeforeTheScanCode) {
    model::PowerOn powerOn;
    powerOn.typedAhead = {key::Right, key::Right};
    powerOn.cursorAttribute = 0x2F;
    powerOn.cursorRow = 24;
    powerOn.cursorColumn = 0;
    model::Machine machine(powerOn);
    delivered.clear();
    EXPECT_EQ(fixture::RunConsole(machine, ReadWithBreakBetween), 255);
    EXPECT_EQ(delivered, (std::vector<std::uint8_t>{0}));
    // "^C" at the cursor on the bottom row; the line feed scrolled them up.
    EXPECT_EQ(machine.Cell(0xB800, 23, 0), 0x2F00 | '^');
    EXPECT_EQ(machine.Cell(0xB800, 23, 1), 0x2F00 | 'C');
    // The row scrolled in is blank in the attribute found under the cursor at start-up, not in
    // 0x07.
    EXPECT_EQ(machine.Cell(0xB800, 24, 0), 0x2F20);
    EXPECT_EQ(machine.CursorWord(), 0x1800);
    // The second Right was never read, yet nothing may stay queued once the program has ended.
    EXPECT_EQ(machine.QueuedKeys(), 0u);
    EXPECT_EQ(machine.Vector(pc::CtrlBreakVector), (pc::FarPointer{0xF000, 0xFF53}));
}

// The press is only noted at first. Of the three console calls after it, FlushOutput is the one
// that ends the program, so the assignment behind it must not run.
TEST(CtrlBreak, IsActedOnAtTheNextFlush) {
    model::Machine machine;
    static bool afterFlush;
    afterFlush = false;
    EXPECT_EQ(fixture::RunConsole(machine,
                                  [] {
                                      model::Machine::Current()->CtrlBreak();
                                      console::KeyAvailable();  // does not check
                                      console::ClearScreen();   // does not check
                                      console::FlushOutput();
                                      afterFlush = true;
                                  }),
              255);
    EXPECT_FALSE(afterFlush);
    EXPECT_EQ(machine.Cell(0xB800, 0, 0), 0x0700 | '^');
}

TEST(CtrlBreak, IsNotRecordedWhileDisabled) {
    model::Machine machine;
    delivered.clear();
    EXPECT_EQ(fixture::RunConsole(machine,
                                  [] {
                                      // With the flag at 0 the same press arrives as an ordinary
                                      // byte 3, and the run finishes with 0 instead of 255.
                                      console::Break.BreakEnabled = 0;
                                      model::Machine::Current()->CtrlBreak();
                                      DrainKeys();
                                  }),
              0);
    EXPECT_EQ(delivered, (std::vector<std::uint8_t>{3}));
}

}  // namespace
