// Start-up: settle the video mode, the screen size and write method, take the
// current attribute from the cell under the cursor, set up the keyboard and
// Ctrl-Break, and bind the standard streams to the console.
#include "console/break_setup.h"
#include "console/console.h"
#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

namespace {

bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

void SettleVideoMode() {
    pc::Registers regs;
    regs.ax = 0x0F00;
    pc::CallInterrupt(pc::VideoService, regs);
    if (IsTextMode(regs.al())) return;
    // Bit 0 set would keep the EGA/VGA BIOS from sizing the cursor for the new mode.
    const std::uint8_t control = pc::PeekByte(pc::BiosDataSegment, pc::BdaVideoControl);
    pc::PokeByte(pc::BiosDataSegment, pc::BdaVideoControl, static_cast<std::uint8_t>(control & 0xFE));
    regs = pc::Registers{};
    regs.ax = 0x0003;
    pc::CallInterrupt(pc::VideoService, regs);
}

void SettleScreenSize() {
    pc::Registers regs;
    regs.ax = 0x0F00;
    pc::CallInterrupt(pc::VideoService, regs);
    const std::uint8_t mode = regs.al();
    const std::uint8_t columns = regs.ah();

    regs = pc::Registers{};
    regs.ax = 0x1130;  // font information; answers the rows less one in DL on EGA/VGA
    pc::CallInterrupt(pc::VideoService, regs);
    if (regs.dl() == 0) {
        ScreenRows = 25;
        AvoidSnow = mode <= 3 ? 1 : 0;  // CGA class adapter in a text mode
    } else {
        ScreenRows = static_cast<std::uint8_t>(regs.dl() + 1);
        AvoidSnow = 0;
    }
    ConsoleWindow = {0, 0, static_cast<std::uint8_t>(columns - 1), static_cast<std::uint8_t>(ScreenRows - 1)};
}

void TakeAttributeUnderCursor() {
    pc::Registers regs;
    regs.ax = 0x0800;
    pc::CallInterrupt(pc::VideoService, regs);
    CurrentAttribute = static_cast<std::uint8_t>(regs.ah() & 0x7F);
}

void BindStandardStreams() {
    ConsoleOutput.count = 0;
    ConsoleOutput.open = true;
}

}  // namespace

void ConsoleInit() {
    SettleVideoMode();
    SettleScreenSize();
    TakeAttributeUnderCursor();
    SetUpKeyboardAndBreak();
    BindStandardStreams();
}
