// Blanks the console window in CurrentAttribute and homes the cursor.
#include "console/console.h"
#include "console/console_state.h"
#include "console/scroll_window.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void ClearScreen() {
    ScrollWindowUp(0);
    pc::Registers regs;
    regs.ax = 0x0200;
    regs.dx = pc::Registers::Word(ConsoleWindow.top, ConsoleWindow.left);
    pc::CallInterrupt(pc::VideoService, regs);
}
