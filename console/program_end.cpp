#include "console/program_end.h"

#include "console/screen.h"
#include "console/text_output.h"
#include "platform/pc.h"
#include "platform/pc_services.h"

namespace console {

namespace {

pc::FarPointer SavedBreakVector;

}  // namespace

void SaveBreakVector() {
    pc::Registers regs;
    regs.ax = pc::Ax(pc::dos::GetVector, pc::CtrlBreakVector);
    pc::CallInterrupt(pc::DosService, regs);
    SavedBreakVector = {.segment = regs.es, .offset = regs.bx};
}

void EndProgram(std::uint8_t code) {
    CloseConsoleStreams();
    // A program that turned blink off hands the shell the adapter as it
    // found it, also after Ctrl-Break.
    if (Screen.BlinkOff != 0) SetBlinking(true);

    pc::Registers regs;
    regs.ax = pc::Ax(pc::dos::SetVector, pc::CtrlBreakVector);
    regs.ds = SavedBreakVector.segment;
    regs.dx = SavedBreakVector.offset;
    pc::CallInterrupt(pc::DosService, regs);

    regs = pc::Registers{};
    regs.ax = pc::Ax(pc::dos::EndProcess, code);
    pc::CallInterrupt(pc::DosService, regs);
    for (;;) {
    }
}

}  // namespace console
