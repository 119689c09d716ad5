// Line feed and beep, the two character rules that call the BIOS.
#include "console/character_rules.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void LineFeed(CursorPosition& cursor) {
    if (cursor.row < ConsoleWindow.bottom) {
        ++cursor.row;
        return;
    }
    pc::Registers regs;
    regs.ax = 0x0601;
    regs.bx = pc::Registers::Word(CurrentAttribute, 0);
    regs.cx = pc::Registers::Word(ConsoleWindow.top, ConsoleWindow.left);
    regs.dx = pc::Registers::Word(ConsoleWindow.bottom, ConsoleWindow.right);
    pc::CallInterrupt(pc::VideoService, regs);
}

void Beep() {
    pc::Registers regs;
    regs.ax = 0x0E07;
    pc::CallInterrupt(pc::VideoService, regs);
}
