// One character at the cursor through the BIOS video services, with the same
// effect on the screen and the cursor as the direct path.
#include "console/character_rules.h"
#include "console/console.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

namespace {

void StoreViaBios(const CursorPosition&, std::uint8_t ch) {
    // The BIOS cursor is still at the cell: it moves only at the end.
    pc::Registers regs;
    regs.ax = pc::Registers::Word(0x09, ch);
    regs.bx = CurrentAttribute;
    regs.cx = 1;
    pc::CallInterrupt(pc::VideoService, regs);
}

}  // namespace

void PutCharViaBios(std::uint8_t ch) {
    pc::Registers regs;
    regs.ax = 0x0300;
    pc::CallInterrupt(pc::VideoService, regs);
    CursorPosition cursor{regs.dh(), regs.dl()};

    ApplyCharacterRule(ch, cursor, StoreViaBios);

    regs = pc::Registers{};
    regs.ax = 0x0200;
    regs.dx = pc::Registers::Word(cursor.row, cursor.column);
    pc::CallInterrupt(pc::VideoService, regs);
}

void PutLineEndViaBios() {
    PutCharViaBios(0x0D);
    PutCharViaBios(0x0A);
}
