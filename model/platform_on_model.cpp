// The platform calls served by the modelled PC that is running the program.
#include <stdexcept>

#include "model/interrupt_entries.h"
#include "model/machine.h"
#include "platform/pc.h"

namespace pc {

namespace {

model::Machine& Running() {
    model::Machine* machine = model::Machine::Current();
    if (machine == nullptr) throw std::logic_error("platform call with no modelled PC running");
    return *machine;
}

}  // namespace

void CallInterrupt(std::uint8_t vector, Registers& regs) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::Interrupt, 0, 0, 0, 0, vector, &regs});
    machine.Interrupt(vector, regs);
}

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::MemoryRead, segment, offset, 1, 0, 0, nullptr});
    return machine.Byte(segment, offset);
}

std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::MemoryRead, segment, offset, 2, 0, 0, nullptr});
    return machine.Word(segment, offset);
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::MemoryWrite, segment, offset, 1, 0, value, nullptr});
    machine.SetByte(segment, offset, value);
    machine.ChangedScreen();
}

void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::MemoryWrite, segment, offset, 2, 0, 0, nullptr});
    machine.SetWord(segment, offset, value);
    machine.ChangedScreen();
}

void PokeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* bytes, std::size_t count) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::MemoryWrite, segment, offset, count, 0, 0, nullptr});
    for (std::size_t i = 0; i < count; ++i)
        machine.SetByte(segment, static_cast<std::uint16_t>(offset + i), bytes[i]);
    machine.ChangedScreen();
}

std::uint8_t InByte(std::uint16_t port) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::PortIn, 0, 0, 0, port, 0, nullptr});
    return machine.PortIn(port);
}

void OutByte(std::uint16_t port, std::uint8_t value) {
    model::Machine& machine = Running();
    machine.Notify({model::Access::PortOut, 0, 0, 0, port, value, nullptr});
    machine.PortOut(port, value);
}

void DisableInterrupts() {
    model::Machine& machine = Running();
    machine.Notify({model::Access::InterruptFlag, 0, 0, 0, 0, 0, nullptr});
    machine.SetInterruptsEnabled(false);
}

void EnableInterrupts() {
    model::Machine& machine = Running();
    machine.Notify({model::Access::InterruptFlag, 0, 0, 0, 0, 1, nullptr});
    machine.SetInterruptsEnabled(true);
}

FarPointer InterruptEntry(void (*service)()) { return model::RegisterService(service); }

}  // namespace pc
