// The PC as the console and the viewer see it: interrupt services called with
// registers, far memory, I/O ports and the interrupt flag. Nothing else of the
// machine is reached. One implementation serves these calls from the modelled
// PC on the host; another issues them on a real PC under DOS.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pc {

// The registers an interrupt service takes and returns.
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    std::uint16_t si = 0, di = 0, bp = 0;
    std::uint16_t ds = 0, es = 0;
    std::uint16_t flags = 0;

    static constexpr std::uint16_t CarryFlag = 0x0001;
    static constexpr std::uint16_t ZeroFlag = 0x0040;

    static constexpr std::uint8_t High(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
    static constexpr std::uint8_t Low(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
    static constexpr std::uint16_t Word(std::uint8_t high, std::uint8_t low) {
        return static_cast<std::uint16_t>((high << 8) | low);
    }

    std::uint8_t ah() const { return High(ax); }
    std::uint8_t al() const { return Low(ax); }
    std::uint8_t bh() const { return High(bx); }
    std::uint8_t bl() const { return Low(bx); }
    std::uint8_t ch() const { return High(cx); }
    std::uint8_t cl() const { return Low(cx); }
    std::uint8_t dh() const { return High(dx); }
    std::uint8_t dl() const { return Low(dx); }
    bool ZeroSet() const { return (flags & ZeroFlag) != 0; }
};

// A real-mode address.
struct FarPointer {
    std::uint16_t segment = 0;
    std::uint16_t offset = 0;
    bool operator==(const FarPointer&) const = default;
};

// INT vector with the given registers; results come back in the same registers.
// Vectors used: 10h (video), 16h (keyboard), 21h (DOS). INT 21h function 4Ch
// does not return.
void CallInterrupt(std::uint8_t vector, Registers& regs);

// Far memory.
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset);
std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset);
void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
void PokeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::size_t count);

// I/O ports.
std::uint8_t InByte(std::uint16_t port);
void OutByte(std::uint16_t port, std::uint8_t value);

// Maskable interrupts off (CLI) and on (STI).
void DisableInterrupts();
void EnableInterrupts();

// The far address to put in the interrupt vector table so that an interrupt
// runs service and then returns to the interrupted code with every register
// and flag as it was.
FarPointer InterruptEntry(void (*service)());

}  // namespace pc
