// INT 16h and the keyboard interrupt's side: the BIOS key code queue, a ring
// of 16 words in the BIOS data area of which one always stays free.
#include <stdexcept>

#include "model/machine.h"
#include "platform/pc_addresses.h"

namespace model {

namespace {

// Steps one word and wraps from the ring's end to its start, so head and tail never leave the
// buffer.
std::uint16_t NextSlot(std::uint16_t slot) {
    slot = static_cast<std::uint16_t>(slot + 2);
    return slot >= pc::BdaKeyBufferEnd ? pc::BdaKeyBufferStart : slot;
}

}  // namespace

bool Machine::QueueKey(std::uint16_t keyCode) {
    const std::uint16_t head = Word(pc::BiosDataSegment, pc::BdaKeyBufferHead);
    const std::uint16_t tail = Word(pc::BiosDataSegment, pc::BdaKeyBufferTail);
    const std::uint16_t next = NextSlot(tail);
    // Head equal to tail has to mean empty, so the queue counts as full one slot early, at 15
    // keys.
    if (next == head) return false;  // full: the key is lost
    SetWord(pc::BiosDataSegment, tail, keyCode);
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferTail, next);
    return true;
}

std::size_t Machine::QueuedKeys() const {
    const int head = Word(pc::BiosDataSegment, pc::BdaKeyBufferHead);
    const int tail = Word(pc::BiosDataSegment, pc::BdaKeyBufferTail);
    const int size = pc::BdaKeyBufferEnd - pc::BdaKeyBufferStart;
    // The tail may have wrapped below the head, and % keeps the sign. With a 32-byte ring, head at
    // byte 28 and tail at byte 4, -24 becomes 8 bytes, or 4 keys.
    return static_cast<std::size_t>(((tail - head) % size + size) % size / 2);
}

// Leaves keyCode untouched when the queue is empty; with remove false the key stays for the next
// call.
bool Machine::DequeueKey(std::uint16_t& keyCode, bool remove) {
    const std::uint16_t head = Word(pc::BiosDataSegment, pc::BdaKeyBufferHead);
    if (head == Word(pc::BiosDataSegment, pc::BdaKeyBufferTail)) return false;
    keyCode = Word(pc::BiosDataSegment, head);
    if (remove) SetWord(pc::BiosDataSegment, pc::BdaKeyBufferHead, NextSlot(head));
    return true;
}

void Machine::CtrlBreak() {
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferHead, Word(pc::BiosDataSegment, pc::BdaKeyBufferTail));
    // Bit 7 is set before the interrupt is raised, so the handler already sees the break recorded.
    SetByte(pc::BiosDataSegment, pc::BdaBreakFlag,
            static_cast<std::uint8_t>(Byte(pc::BiosDataSegment, pc::BdaBreakFlag) | 0x80));
    raiseInterrupt(*this, pc::CtrlBreakVector);
    QueueKey(0x0000);  // the key code of Ctrl-Break
}

void Machine::KeyboardBios(pc::Registers& regs) {
    std::uint16_t keyCode = 0;
    switch (regs.ah()) {
        case pc::keyboard::ReadKey:
        case pc::keyboard::ReadExtendedKey:
            // Each turn lets the host queue a key, and an exception from the host is the other way
            // out. Without a host nothing in this loop could fill the queue, so it throws instead
            // of spinning.
            while (!DequeueKey(keyCode, true)) {
                if (host_ == nullptr) throw std::logic_error("keyboard read on a modelled PC with no keyboard");
                host_->KeyboardPolled(*this, true);
            }
            regs.ax = keyCode;
            break;
        case pc::keyboard::KeyStatus:
        case pc::keyboard::ExtendedKeyStatus:
            // The host goes first, so a key it queues now is reported by this same call. With no
            // key, AX keeps its value and only the zero flag tells.
            if (host_ != nullptr) host_->KeyboardPolled(*this, false);
            if (DequeueKey(keyCode, false)) {
                regs.ax = keyCode;
                regs.flags = static_cast<std::uint16_t>(regs.flags & ~pc::Registers::ZeroFlag);
            } else {
                regs.flags = static_cast<std::uint16_t>(regs.flags | pc::Registers::ZeroFlag);
            }
            break;
        default: RecordUnserved(pc::KeyboardService, regs); break;
    }
}

}  // namespace model
