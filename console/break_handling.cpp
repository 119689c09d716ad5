// Ctrl-Break in two halves: BreakHook, the INT 1Bh service, only records the
// break; BreakCheck acts on it at the next key byte read or output flush.
#include "console/break_setup.h"
#include "console/console.h"
#include "console/console_state.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "viewer/end_program.h"

void SetUpKeyboardAndBreak() {
    HeldScanByte = 0;
    BreakPending = 0;
    BreakEnabled = 1;
    const pc::FarPointer hook = pc::InterruptEntry(BreakHook);
    pc::Registers regs;
    regs.ax = pc::Registers::Word(0x25, pc::CtrlBreakVector);
    regs.ds = hook.segment;
    regs.dx = hook.offset;
    pc::CallInterrupt(pc::DosService, regs);
}

void BreakHook() {
    if (BreakEnabled != 0) BreakPending = 1;
}

void BreakCheck() {
    if (BreakPending == 0) return;
    BreakPending = 0;
    for (;;) {
        pc::Registers regs;
        regs.ax = 0x0100;
        pc::CallInterrupt(pc::KeyboardService, regs);
        if (regs.ZeroSet()) break;
        regs.ax = 0x0000;
        pc::CallInterrupt(pc::KeyboardService, regs);
    }
    PutCharViaBios('^');
    PutCharViaBios('C');
    PutLineEndViaBios();
    EndProgram(255);
}
