/*
 * Reads the Ctrl-Break vector through DOS and later writes it back just before the process exits,
 * so SaveBreakVector must run before EndProgram.
 */
#include "viewer/end_program.h"

#include "console/console.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

namespace {

pc::FarPointer SavedBreakVector;

}  // namespace

void SaveBreakVector() {
    pc::Registers regs;
    regs.ax = pc::Registers::Word(0x35, pc::CtrlBreakVector);
    pc::CallInterrupt(pc::DosService, regs);
    SavedBreakVector = {regs.es, regs.bx};
}

void EndProgram(std::uint8_t code) {
    CloseConsoleStreams();

    pc::Registers regs;
    regs.ax = pc::Registers::Word(0x25, pc::CtrlBreakVector);
    regs.ds = SavedBreakVector.segment;
    regs.dx = SavedBreakVector.offset;
    pc::CallInterrupt(pc::DosService, regs);

    regs = pc::Registers{};
    regs.ax = pc::Registers::Word(0x4C, code);
    pc::CallInterrupt(pc::DosService, regs);
    // The function is noreturn, so control must not run off its end if the exit call comes back.
    for (;;) {
    }
}
