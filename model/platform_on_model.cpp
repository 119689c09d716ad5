// The platform calls served by the modelled PC that is running the program.
#include <stdexcept>

#include "model/interrupt_entries.h"
#include "model/machine.h"
#include "platform/pc.h"

namespace pc {

namespace {

// Looked up afresh on each call, so a platform call made outside Machine::Run throws instead of
// reaching a stale machine.
model::Machine& Running() {
    model::Machine* machine = model::Machine::Current();
    if (machine == nullptr) throw std::logic_error("platform call with no modelled PC running");
    return *machine;
}

}  // namespace

void CallInterrupt(std::uint8_t vector, Registers& regs) {
    model::Machine& machine = Running();
    // The host is told first and sees the registers as the program passed them; the service then
    // changes the same object.
    machine.Notify({.kind = model::Access::Interrupt, .value = vector, .regs = &regs});
    machine.Interrupt(vector, regs);
}

// The byte is fetched after the host has been told, so a change the host makes in BeforeAccess is
// what the program reads.
std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
    model::Machine& machine = Running();
    machine.Notify({.kind = model::Access::MemoryRead, .segment = segment, .offset = offset, .count = 1});
    machine.CheckMemoryAccess(segment, offset, 1, false);
    return machine.Byte(segment, offset);
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
    model::Machine& machine = Running();
    // A word is announced as one access of two bytes, not as two byte reads.
    machine.Notify({.kind = model::Access::MemoryRead, .segment = segment, .offset = offset, .count = 2});
    machine.CheckMemoryAccess(segment, offset, 2, false);
    return machine.Word(segment, offset);
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    model::Machine& machine = Running();
    machine.Notify(
        {.kind = model::Access::MemoryWrite, .segment = segment, .offset = offset, .count = 1, .value = value});
    machine.CheckMemoryAccess(segment, offset, 1, true);
    machine.SetByte(segment, offset, value);
    // Counted for a write to any address, not just video memory: a display may refresh needlessly
    // but doesn't miss a change.
    machine.ChangedScreen();
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    model::Machine& machine = Running();
    // The notice leaves out the value, and memory still holds the old word at this point.
    machine.Notify({.kind = model::Access::MemoryWrite, .segment = segment, .offset = offset, .count = 2});
    machine.CheckMemoryAccess(segment, offset, 2, true);
    machine.SetWord(segment, offset, value);
    machine.ChangedScreen();
}

// The whole block is one access and one screen change, however long it is. A zero count writes
// nothing and notes no vector table access, yet is still announced and counted.
void PokeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::size_t count) {
    model::Machine& machine = Running();
    machine.Notify({.kind = model::Access::MemoryWrite, .segment = segment, .offset = offset, .count = count});
    machine.CheckMemoryAccess(segment, offset, count, true);
    // Offsets wrap inside the segment: four bytes from FFFEh go to FFFEh, FFFFh, 0 and 1.
    for (std::size_t i = 0; i < count; ++i) machine.SetByte(segment, static_cast<std::uint16_t>(offset + i), bytes[i]);
    machine.ChangedScreen();
}

std::uint8_t InByte(std::uint16_t port) {
    model::Machine& machine = Running();
    // No value is known yet; PortIn reports it to the host through PortRead once the port has
    // answered.
    machine.Notify({.kind = model::Access::PortIn, .port = port});
    return machine.PortIn(port);
}

void OutByte(std::uint16_t port, std::uint8_t value) {
    model::Machine& machine = Running();
    machine.Notify({.kind = model::Access::PortOut, .port = port, .value = value});
    // PortOut itself decides whether the screen changed, so unlike the pokes nothing is counted
    // here.
    machine.PortOut(port, value);
}

// Stores the flag and tells the host, nothing more; a host that raises interrupts can ask
// InterruptsEnabled.
void DisableInterrupts() {
    model::Machine& machine = Running();
    machine.Notify({.kind = model::Access::InterruptFlag, .value = 0});
    machine.SetInterruptsEnabled(false);
}

void EnableInterrupts() {
    model::Machine& machine = Running();
    machine.Notify({.kind = model::Access::InterruptFlag, .value = 1});
    machine.SetInterruptsEnabled(true);
}

// Needs no running machine, so a program can obtain entries before Run; the address is the same on
// every machine.
FarPointer InterruptEntry(void (*service)()) { return model::RegisterService(service); }

}  // namespace pc
