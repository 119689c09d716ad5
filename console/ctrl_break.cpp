/*
 * Splits Ctrl-Break so that the interrupt side touches only a flag, since DOS and BIOS calls are
 * unsafe inside an arbitrary interrupt; the calls that empty the queue and end the program wait
 * for BreakCheck in normal flow.
 */
#include "console/ctrl_break.h"

#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/text_output.h"
#include "platform/pc.h"
#include "platform/pc_services.h"

namespace console {

BreakState Break;

void SetUpKeyboardAndBreak() {
    Keyboard.HeldScanByte = 0;
    Break.BreakPending = 0;
    Break.BreakEnabled = 1;
    const pc::FarPointer hook = pc::InterruptEntry(BreakHook);
    pc::Registers regs;
    regs.ax = pc::Ax(pc::dos::SetVector, pc::CtrlBreakVector);
    regs.ds = hook.segment;
    regs.dx = hook.offset;
    pc::CallInterrupt(pc::DosService, regs);
}

void BreakHook() {
    if (Break.BreakEnabled != 0) Break.BreakPending = 1;
}

void BreakCheck() {
    if (Break.BreakPending == 0) return;
    // Cleared before the output and the exit, so a check reached from there does not start over.
    Break.BreakPending = 0;
    for (;;) {
        pc::Registers regs;
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        pc::CallInterrupt(pc::KeyboardService, regs);
        // Zero set means an empty queue, where ReadKey would block.
        if (regs.ZeroSet()) break;
        regs.ax = pc::Ax(pc::keyboard::ReadKey);
        pc::CallInterrupt(pc::KeyboardService, regs);
    }
    PutCharViaBios('^');
    PutCharViaBios('C');
    PutLineEndViaBios();
    EndProgram(255);
}

}  // namespace console
