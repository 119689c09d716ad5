/*
 * Turns BIOS key codes into single bytes, with HeldScanByte carrying the second half of an
 * extended key from one NextKeyByte call to the next.
 */
#include "console/keyboard.h"

#include "console/ctrl_break.h"
#include "platform/pc.h"
#include "platform/pc_services.h"

namespace console {

KeyboardState Keyboard;

bool KeyAvailable() {
    if (Keyboard.HeldScanByte != 0) return true;
    pc::Registers regs;
    regs.ax = pc::Ax(pc::keyboard::KeyStatus);
    pc::CallInterrupt(pc::KeyboardService, regs);
    return !regs.ZeroSet();
}

std::uint8_t NextKeyByte() {
    std::uint8_t b = Keyboard.HeldScanByte;
    Keyboard.HeldScanByte = 0;
    if (b == 0) {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::ReadKey);
        pc::CallInterrupt(pc::KeyboardService, regs);
        const std::uint8_t character = regs.al();
        const std::uint8_t scan = regs.ah();
        if (character != 0) {
            b = character;
        } else {
            Keyboard.HeldScanByte = scan;
            // A zero scan code leaves nothing held, so 0000h yields just 3, while 3B00h yields 0
            // now and 3Bh on the next call.
            b = scan != 0 ? 0 : 3;
        }
    }
    BreakCheck();
    return b;
}

}  // namespace console
