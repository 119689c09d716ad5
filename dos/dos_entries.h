// What the assembly parts of the DOS platform offer the C++ parts.
#pragma once

#include <cstdint>

#include "platform/pc.h"

extern "C" {

// INT 10h, 16h or 21h with the registers in regs; the results come back in regs.
void DosCallInterrupt10(pc::Registers* regs);
void DosCallInterrupt16(pc::Registers* regs);
void DosCallInterrupt21(pc::Registers* regs);

// Interrupt entries: stub n saves every register, switches to a stack of its
// own with DS = ES = SS = CS, calls DosInterruptServices[n] and returns with
// iret, so that the service needs nothing of the interrupted code.
constexpr int DosInterruptEntryCount = 2;
extern void (*DosInterruptServices[DosInterruptEntryCount])();
void DosInterruptEntry0();
void DosInterruptEntry1();

// Program start-up calls this once .bss is clear and the static
// initialisers have run.
[[noreturn]] void DosProgramMain();
}
