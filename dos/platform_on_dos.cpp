// The platform calls on a real PC under DOS: far memory through FS (the
// compiler never uses it), ports with in and out, the interrupt flag with cli
// and sti, and the services through interrupt_call.S.
#include <cstddef>
#include <cstdint>

#include "dos/dos_entries.h"
#include "platform/pc.h"
#include "platform/pc_services.h"

namespace pc {

static_assert(sizeof(Registers) == 20, "interrupt_call.S knows this layout");
static_assert(offsetof(Registers, ax) == 0 && offsetof(Registers, bx) == 2 && offsetof(Registers, cx) == 4 &&
                  offsetof(Registers, dx) == 6 && offsetof(Registers, si) == 8 && offsetof(Registers, di) == 10 &&
                  offsetof(Registers, bp) == 12 && offsetof(Registers, ds) == 14 && offsetof(Registers, es) == 16 &&
                  offsetof(Registers, flags) == 18,
              "interrupt_call.S knows this layout");

void CallInterrupt(std::uint8_t vector, Registers& regs) {
    // The vector is part of the int instruction, so each one has its own call.
    switch (vector) {
        case VideoService: DosCallInterrupt10(&regs); break;
        case KeyboardService: DosCallInterrupt16(&regs); break;
        case DosService: DosCallInterrupt21(&regs); break;
        default: break;
    }
}

// Offsets are widened to 32 bits with a zero upper half: the compiler's
// 16-bit code addresses memory with 32-bit registers.
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
    std::uint16_t value;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0"
                 : "=r"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value)
                 : "memory");
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%k1)"
                 :
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset)), "r"(value)
                 : "memory");
}

void PokeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::size_t count) {
    // ES is the string instructions' destination; the compiler expects it to
    // equal DS again afterwards. Whole double words first, then the rest.
    std::uint32_t to = offset;
    const std::uint8_t* from = bytes;
    std::uint32_t doubleWords = count / 4;
    const std::uint32_t rest = count % 4;
    asm volatile(
        "pushw %%es\n\t"
        "movw %w4, %%es\n\t"
        "addr32 rep movsl\n\t"
        "movl %3, %%ecx\n\t"
        "addr32 rep movsb\n\t"
        "popw %%es"
        : "+D"(to), "+S"(from), "+c"(doubleWords)
        : "r"(rest), "r"(segment)
        : "memory");
}

std::uint8_t InByte(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %w1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void OutByte(std::uint16_t port, std::uint8_t value) { asm volatile("outb %0, %w1" : : "a"(value), "Nd"(port)); }

void DisableInterrupts() { asm volatile("cli" : : : "memory"); }

void EnableInterrupts() { asm volatile("sti" : : : "memory"); }

}  // namespace pc
