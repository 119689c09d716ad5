/*
 * Builds the PC's power-on state, runs one program on it and routes the program's interrupts to
 * the BIOS and DOS services. Most state lives in the memory image itself: mode, columns, key queue
 * and vectors are read back from their real addresses at each use, so a direct write by the
 * program takes effect at once. Run makes the machine current for the length of the program, and
 * ending the process unwinds back to it as an exception. What the machine doesn't serve is noted
 * as text and execution goes on.
 */
#include "model/machine.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "model/interrupt_entries.h"
#include "platform/pc_addresses.h"

namespace model {

namespace {

// One for the whole process, not one per thread; set only while Run is active.
Machine* current = nullptr;

// Where every vector points at power-on: an IRET in the BIOS segment.
constexpr pc::FarPointer BiosIret{0xF000, 0xFF53};

// Reads the vector at the moment of the raise, so a handler the program has just installed is the
// one that runs. The power-on address F000:FF53 can't match a service: its distance from the first
// entry, 1F53h, isn't a multiple of 4.
void RaiseThroughTable(Machine& machine, std::uint8_t vector) {
    const pc::FarPointer handler = machine.Vector(vector);
    if (void (*service)() = RegisteredService(handler)) service();
}

void ThrowProcessEnded(Machine&, std::uint8_t exitCode) { throw ProcessEnded{exitCode}; }

// Has to come from calloc, because the owning pointer releases it with free.
std::uint8_t* ZeroedMemory() {
    void* memory = std::calloc(Machine::MemorySize, 1);
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<std::uint8_t*>(memory);
}

}  // namespace

Machine::Machine(const PowerOn& powerOn)
    : raiseInterrupt(RaiseThroughTable),
      endProcess(ThrowProcessEnded),
      memory_(ZeroedMemory()),
      fontService_(powerOn.fontService) {
    for (int vector = 0; vector < 256; ++vector) SetVector(static_cast<std::uint8_t>(vector), BiosIret);
    // CFh is the IRET opcode, so a CPU that follows an untouched vector returns at once.
    SetByte(BiosIret.segment, BiosIret.offset, 0xCF);

    // The ring must stand before typed-ahead keys are queued below, as QueueKey takes its slot
    // from these words.
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferStartPointer, pc::BdaKeyBufferStart);
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferEndPointer, pc::BdaKeyBufferEnd);
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferHead, pc::BdaKeyBufferStart);
    SetWord(pc::BiosDataSegment, pc::BdaKeyBufferTail, pc::BdaKeyBufferStart);
    SetByte(pc::BiosDataSegment, pc::BdaVideoControl, powerOn.fontService ? powerOn.videoControl : 0);

    // Comes before the text setup, since TextMode and Columns read the mode's values back from the
    // BIOS data area.
    SetMode(powerOn.videoMode);
    if (fontService_ && TextMode()) {
        // Zero rows counts as 25. For 50 rows of 80 columns the byte holds 49, characters are 8
        // lines high and a page takes 8000 bytes.
        const std::uint8_t rows = powerOn.textRows == 0 ? 25 : powerOn.textRows;
        SetByte(pc::BiosDataSegment, pc::BdaRowsLessOne, static_cast<std::uint8_t>(rows - 1));
        SetByte(pc::BiosDataSegment, pc::BdaCharHeight, rows > 25 ? 8 : 16);
        SetWord(pc::BiosDataSegment, pc::BdaPageSize, static_cast<std::uint16_t>(rows * Columns() * 2));
    }
    if (TextMode()) {
        SetCursor(powerOn.cursorRow, powerOn.cursorColumn);
        PutCell(powerOn.cursorRow, powerOn.cursorColumn, powerOn.cursorCharacter, powerOn.cursorAttribute);
    }
    SetShape(powerOn.cursorShape);
    // Keys past the fifteenth are dropped, as QueueKey refuses them and the result isn't looked
    // at.
    for (std::uint16_t key : powerOn.typedAhead) QueueKey(key);
}

Machine* Machine::Current() { return current; }

int Machine::Run(const std::function<void()>& program) {
    if (current != nullptr) throw std::logic_error("a modelled PC is already running a program");
    current = this;
    ended_ = false;
    try {
        program();
        exitCode_ = 0;
    } catch (const ProcessEnded& end) {
        exitCode_ = end.exitCode;
    } catch (...) {
        // A foreign exception still has to release the slot, or no machine could run again in this
        // process.
        current = nullptr;
        throw;
    }
    ended_ = true;
    current = nullptr;
    return exitCode_;
}

std::uint8_t Machine::Byte(std::uint16_t segment, std::uint16_t offset) const {
    // Addresses past 1 MB wrap to the bottom, as with 20 address lines: FFFF:0010 is linear
    // 100000h and reads byte 0.
    return memory_[Linear(segment, offset) % MemorySize];
}

std::uint16_t Machine::Word(std::uint16_t segment, std::uint16_t offset) const {
    // The offset wraps within the segment, so a word at offset FFFFh takes its high byte from
    // offset 0.
    return static_cast<std::uint16_t>(Byte(segment, offset) |
                                      (Byte(segment, static_cast<std::uint16_t>(offset + 1)) << 8));
}

void Machine::SetByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    memory_[Linear(segment, offset) % MemorySize] = value;
}

void Machine::SetWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    SetByte(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
    SetByte(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t Machine::Cell(std::uint16_t segment, int row, int column) const {
    // With 80 columns, row 1 column 2 is cell 82, at offset 164.
    return Word(segment, static_cast<std::uint16_t>(2 * (row * Columns() + column)));
}

bool Machine::TextMode() const {
    const std::uint8_t mode = VideoMode();
    return mode <= 3 || mode == 7;
}

int Machine::Rows() const {
    if (!fontService_) return 25;
    return Byte(pc::BiosDataSegment, pc::BdaRowsLessOne) + 1;
}

std::uint16_t Machine::DisplayedSegment() const {
    return VideoMode() == 7 ? pc::MonoTextSegment : pc::ColourTextSegment;
}

std::uint16_t Machine::CrtcCursorAddress() const {
    return static_cast<std::uint16_t>((crtc_[pc::CrtcCursorHigh] << 8) | crtc_[pc::CrtcCursorLow]);
}

// The three served vectors go straight to their services without a look at the table, so changing
// one of those vectors doesn't redirect calls made here.
void Machine::Interrupt(std::uint8_t vector, pc::Registers& regs) {
    switch (vector) {
        case pc::VideoService: VideoBios(regs); break;
        case pc::KeyboardService: KeyboardBios(regs); break;
        case pc::DosService: Dos(regs); break;
        default:
            // Another vector runs whatever its table entry holds: a service
            // registered there, or nothing at all.
            if (RegisteredService(Vector(vector)) == nullptr) RecordUnserved(vector, regs, "with no handler");
            // Raised even when no service is registered, because a replaced raiseInterrupt may
            // know how to enter that address.
            raiseInterrupt(*this, vector);
            break;
    }
}

void Machine::RecordUnserved(std::uint8_t vector, const pc::Registers& regs, const char* detail) {
    char text[80];
    if (vector == pc::VideoService || vector == pc::KeyboardService || vector == pc::DosService) {
        std::snprintf(text, sizeof text, "INT %02Xh function %02Xh (AX=%04Xh)%s%s", vector, regs.ah(), regs.ax,
                      detail != nullptr ? " " : "", detail != nullptr ? detail : "");
    } else {
        std::snprintf(text, sizeof text, "INT %02Xh%s%s", vector, detail != nullptr ? " " : "",
                      detail != nullptr ? detail : "");
    }
    unserved_.emplace_back(text);
}

void Machine::CheckMemoryAccess(std::uint16_t segment, std::uint16_t offset, std::size_t count, bool write) {
    constexpr std::uint32_t VectorTableEnd = 0x400;
    const std::uint32_t first = Linear(segment, offset);
    // Only the start address decides: 0030:00FF is linear 3FFh and is noted, 0040:0000 is 400h and
    // is not. The access itself still goes ahead.
    if (first >= VectorTableEnd || count == 0) return;
    char text[80];
    std::snprintf(text, sizeof text, "the vector table %s directly at %04X:%04Xh", write ? "written" : "read", segment,
                  offset);
    unserved_.emplace_back(text);
}

void Machine::RecordUnservedPort(std::uint16_t port, const char* direction) {
    char text[40];
    std::snprintf(text, sizeof text, "port %04Xh %s", port, direction);
    unserved_.emplace_back(text);
}

pc::FarPointer Machine::Vector(std::uint8_t number) const {
    // The offset is stored below the segment: vector 1Bh has its offset at 6Ch and its segment at
    // 6Eh.
    return {Word(0, static_cast<std::uint16_t>(number * 4 + 2)), Word(0, static_cast<std::uint16_t>(number * 4))};
}

void Machine::SetVector(std::uint8_t number, pc::FarPointer address) {
    SetWord(0, static_cast<std::uint16_t>(number * 4), address.offset);
    SetWord(0, static_cast<std::uint16_t>(number * 4 + 2), address.segment);
}

}  // namespace model
