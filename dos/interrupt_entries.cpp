// Far addresses of interrupt entries for the vector table: each service gets
// one of the assembly stubs, which run it with every register kept.
#include "dos/dos_entries.h"
#include "platform/pc.h"

namespace pc {

namespace {

// A near code address: the program's offsets fit in 16 bits.
std::uint16_t Offset(void (*code)()) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(code)); }

}  // namespace

FarPointer InterruptEntry(void (*service)()) {
    void (*const entries[DosInterruptEntryCount])() = {DosInterruptEntry0, DosInterruptEntry1};
    // A service keeps its entry; a new one takes the first free entry, or the
    // last entry when all are taken (the programs install a single service).
    int slot = 0;
    while (slot < DosInterruptEntryCount - 1 && DosInterruptServices[slot] != service &&
           DosInterruptServices[slot] != nullptr)
        ++slot;
    DosInterruptServices[slot] = service;

    std::uint16_t codeSegment;
    asm("movw %%cs, %0" : "=r"(codeSegment));
    return {codeSegment, Offset(entries[slot])};
}

}  // namespace pc
