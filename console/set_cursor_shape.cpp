// Sets the cursor's scan lines through the BIOS; bit 5 of the high byte hides it.
#include "console/console.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

void SetCursorShape(std::uint16_t shape) {
    pc::Registers regs;
    regs.ax = 0x0100;
    regs.cx = shape;
    pc::CallInterrupt(pc::VideoService, regs);
}
