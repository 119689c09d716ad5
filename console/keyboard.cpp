// Key codes of the BIOS keyboard service as a byte stream: a character key
// gives its character, an extended key gives 0 and then its scan code, and
// key code 0000h (Ctrl-Break) gives 3.
#include "console/console.h"
#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

bool KeyAvailable() {
    if (HeldScanByte != 0) return true;
    pc::Registers regs;
    regs.ax = 0x0100;
    pc::CallInterrupt(pc::KeyboardService, regs);
    return !regs.ZeroSet();
}

std::uint8_t NextKeyByte() {
    std::uint8_t b = HeldScanByte;
    HeldScanByte = 0;
    if (b == 0) {
        pc::Registers regs;
        regs.ax = 0x0000;
        pc::CallInterrupt(pc::KeyboardService, regs);
        const std::uint8_t character = regs.al();
        const std::uint8_t scan = regs.ah();
        if (character != 0) {
            b = character;
        } else {
            HeldScanByte = scan;
            b = scan != 0 ? 0 : 3;
        }
    }
    BreakCheck();
    return b;
}
