/*
 * Packs the scroll into one BIOS video call, function 06h: BH carries the fill attribute, CX the
 * top left cell and DX the bottom right.
 */
#include "console/scroll_window.h"

#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void ScrollWindowUp(std::uint8_t lines) {
    pc::Registers regs;
    regs.ax = pc::Registers::Word(0x06, lines);
    regs.bx = pc::Registers::Word(CurrentAttribute, 0);
    regs.cx = pc::Registers::Word(ConsoleWindow.top, ConsoleWindow.left);
    regs.dx = pc::Registers::Word(ConsoleWindow.bottom, ConsoleWindow.right);
    pc::CallInterrupt(pc::VideoService, regs);
}
