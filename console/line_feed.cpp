// Line feed and beep, the two character rules that call the BIOS.
#include "console/character_rules.h"
#include "console/scroll_window.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void LineFeed(CursorPosition& cursor) {
    if (cursor.row < ConsoleWindow.bottom) {
        ++cursor.row;
    } else {
        ScrollWindowUp(1);
    }
}

void Beep() {
    pc::Registers regs;
    regs.ax = 0x0E07;
    pc::CallInterrupt(pc::VideoService, regs);
}
