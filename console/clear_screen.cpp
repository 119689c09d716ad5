// Blanks the console window in CurrentAttribute and homes the cursor.
#include "console/console.h"
#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void ClearScreen() {
    pc::Registers regs;
    regs.ax = 0x0600;
    regs.bx = pc::Registers::Word(CurrentAttribute, 0);
    regs.cx = pc::Registers::Word(ConsoleWindow.top, ConsoleWindow.left);
    regs.dx = pc::Registers::Word(ConsoleWindow.bottom, ConsoleWindow.right);
    pc::CallInterrupt(pc::VideoService, regs);

    regs = pc::Registers{};
    regs.ax = 0x0200;
    regs.dx = pc::Registers::Word(ConsoleWindow.top, ConsoleWindow.left);
    pc::CallInterrupt(pc::VideoService, regs);
}
