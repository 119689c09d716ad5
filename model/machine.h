// The modelled PC: a 1 MB real-mode memory image with the interrupt table,
// the BIOS data area and both text buffers at their real addresses; BIOS
// video, keyboard and DOS services that take and return registers; the CRTC
// behind its ports; the keyboard's key code queue and its Ctrl-Break event.
// Deterministic: it only changes when the program or its host acts on it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/power_on.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace model {

class Machine;

// What happens on the machine, for a host that watches or drives it.
struct Access {
    enum Kind { Interrupt, MemoryRead, MemoryWrite, PortIn, PortOut, InterruptFlag } kind = Interrupt;
    std::uint16_t segment = 0;  // memory: where
    std::uint16_t offset = 0;
    std::size_t count = 0;                // memory: how many bytes
    std::uint16_t port = 0;               // ports
    std::uint8_t value = 0;               // port value, interrupt vector, or 1/0 for STI/CLI
    const pc::Registers* regs = nullptr;  // interrupt: registers on entry
};

// The outside world of the machine: its monitor and keyboard.
class MachineHost {
public:
    virtual ~MachineHost() = default;
    // The program is about to touch the machine.
    virtual void BeforeAccess(Machine&, const Access&) {}
    // The program has read value from port (after BeforeAccess for the read).
    virtual void PortRead(Machine&, std::uint16_t port, std::uint8_t value) {
        (void)port;
        (void)value;
    }
    // The program asks the keyboard service for a key code (status or read).
    // waiting is true when it reads and nothing is queued: the call does not
    // return until a key code is queued. A host queues keys or raises
    // Ctrl-Break here.
    virtual void KeyboardPolled(Machine&, bool waiting) { (void)waiting; }
};

// Thrown through the program when it ends its process (INT 21h 4Ch) or when
// a host stops it; caught by Machine::Run.
struct ProcessEnded {
    std::uint8_t exitCode;
};

class Machine {
public:
    static constexpr std::size_t MemorySize = 0x100000;
    static constexpr std::size_t KeyQueueCapacity = 15;

    explicit Machine(const PowerOn& powerOn = PowerOn{});
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs program with this machine serving the platform calls; returns the
    // exit code it ended with. The program ends only through INT 21h 4Ch (or
    // by returning, which counts as exit code 0).
    int Run(const std::function<void()>& program);
    static Machine* Current();

    // Memory image.
    static constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) {
        return (static_cast<std::uint32_t>(segment) << 4) + offset;
    }
    std::uint8_t* Memory() { return memory_.get(); }
    const std::uint8_t* Memory() const { return memory_.get(); }
    std::uint8_t Byte(std::uint16_t segment, std::uint16_t offset) const;
    std::uint16_t Word(std::uint16_t segment, std::uint16_t offset) const;
    void SetByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
    void SetWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);
    // Cell (character low, attribute high) of the text screen at segment.
    std::uint16_t Cell(std::uint16_t segment, int row, int column) const;

    // Services and ports as the program reaches them.
    void Interrupt(std::uint8_t vector, pc::Registers& regs);
    std::uint8_t PortIn(std::uint16_t port);
    void PortOut(std::uint16_t port, std::uint8_t value);
    void SetInterruptsEnabled(bool enabled) { interruptsEnabled_ = enabled; }
    bool InterruptsEnabled() const { return interruptsEnabled_; }

    // Video state.
    std::uint8_t VideoMode() const { return Byte(pc::BiosDataSegment, pc::BdaVideoMode); }
    bool TextMode() const;
    int Columns() const { return Byte(pc::BiosDataSegment, pc::BdaColumns); }
    int Rows() const;
    // The segment the current mode shows: B000h in mode 7, B800h otherwise.
    std::uint16_t DisplayedSegment() const;
    std::uint16_t CursorWord() const { return Word(pc::BiosDataSegment, pc::BdaCursorPage0); }
    std::uint16_t CursorShape() const { return Word(pc::BiosDataSegment, pc::BdaCursorShape); }
    std::uint8_t CrtcRegister(std::uint8_t index) const { return crtc_[index & 0x1F]; }
    // Where the CRTC puts the hardware cursor, as a character address.
    std::uint16_t CrtcCursorAddress() const;
    bool CursorHidden() const { return (CrtcRegister(pc::CrtcCursorStart) & 0x20) != 0; }
    // Whether attribute bit 7 blinks the character (true, as after every
    // mode set) or brightens the background: set through INT 10h AX=1003h
    // on an EGA/VGA, through the mode control port on a CGA class adapter.
    bool Blinking() const { return blinking_; }
    unsigned Beeps() const { return beeps_; }
    // Counts every change the program makes to video memory, the cursor or
    // the mode, so a display knows when to refresh.
    std::uint64_t ScreenGeneration() const { return screenGeneration_; }

    // Keyboard: queues a key code as the keyboard interrupt does; false when
    // the queue is full and the key code was dropped.
    bool QueueKey(std::uint16_t keyCode);
    std::size_t QueuedKeys() const;
    // Ctrl-Break as the keyboard interrupt handles it: drops the queued key
    // codes, raises INT 1Bh, then queues key code 0000h.
    void CtrlBreak();

    // Interrupt vector table.
    pc::FarPointer Vector(std::uint8_t number) const;
    void SetVector(std::uint8_t number, pc::FarPointer address);
    // How a hardware-raised interrupt reaches the handler in the vector
    // table. The default runs a service registered with pc::InterruptEntry
    // and treats any other address as a plain IRET. An emulated CPU replaces
    // it to enter guest code.
    std::function<void(Machine&, std::uint8_t vector)> raiseInterrupt;
    // What ending the process does: by default throws ProcessEnded. An
    // emulated CPU replaces it to stop the guest.
    std::function<void(Machine&, std::uint8_t exitCode)> endProcess;

    void SetHost(MachineHost* host) { host_ = host; }
    MachineHost* Host() const { return host_; }
    void Notify(const Access& access) {
        if (host_ != nullptr) host_->BeforeAccess(*this, access);
    }

    bool Ended() const { return ended_; }
    int ExitCode() const { return exitCode_; }

    // Marks the screen as changed, for writes made past the services.
    void ChangedScreen() { ++screenGeneration_; }

    // Every interrupt function, vector, port and vector table access that
    // the program reached and this machine does not serve, in the order they
    // came, each named as "INT 10h function 0Ah (AX=0A41h)" or "port 0060h
    // read". An unserved call does nothing (a read port answers FFh), so a
    // program that relies on one would otherwise pass against a model that
    // did nothing.
    const std::vector<std::string>& Unserved() const { return unserved_; }
    // The program reached memory the machine gives no meaning to through its
    // platform calls: the interrupt vector table, which is served through
    // INT 21h functions 25h and 35h.
    void CheckMemoryAccess(std::uint16_t segment, std::uint16_t offset, std::size_t count, bool write);

private:
    void SetMode(std::uint8_t mode);
    void ScrollUp(int lines, std::uint8_t attribute, int top, int left, int bottom, int right);
    void VideoBios(pc::Registers& regs);
    void KeyboardBios(pc::Registers& regs);
    void Dos(pc::Registers& regs);
    void RecordUnserved(std::uint8_t vector, const pc::Registers& regs, const char* detail = nullptr);
    void RecordUnservedPort(std::uint16_t port, const char* direction);
    void SetCursor(int row, int column);
    void SetShape(std::uint16_t shape);
    void SetBlinking(bool on);
    void PutCell(int row, int column, std::uint8_t character, std::uint8_t attribute);
    void Teletype(std::uint8_t character);
    bool DequeueKey(std::uint16_t& keyCode, bool remove);

    // Allocated zeroed by the system, so that pages the program never
    // touches are never written (and cost no memory).
    struct FreeMemory {
        void operator()(std::uint8_t* memory) const { std::free(memory); }
    };
    std::unique_ptr<std::uint8_t[], FreeMemory> memory_;
    std::vector<std::string> unserved_;
    std::array<std::uint8_t, 32> crtc_{};
    std::uint8_t crtcIndex_ = 0;
    bool retraceBit_ = false;
    bool blinking_ = true;
    bool interruptsEnabled_ = true;
    bool fontService_ = true;
    unsigned beeps_ = 0;
    std::uint64_t screenGeneration_ = 0;
    MachineHost* host_ = nullptr;
    bool ended_ = false;
    int exitCode_ = -1;
};

}  // namespace model
