#include "tests/dos/com_runner.h"

#include <unicorn/unicorn.h>

#include <array>
#include <cstdio>
#include <deque>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"

namespace dostest {

namespace {

using model::Machine;

constexpr std::uint32_t Linear(std::uint16_t segment, std::uint16_t offset) { return Machine::Linear(segment, offset); }

// Where a hardware interrupt from the keyboard enters: a stand-in for the
// BIOS keyboard interrupt's part that raises INT 1Bh. It keeps the
// interrupted registers, raises INT 1Bh (which the runner enters with DS =
// 0040h, as a BIOS does, and junk in the other registers), then asks the
// runner with INT F0h to check that the handler gave every register back.
constexpr std::uint16_t BiosSegment = 0xF000;
constexpr std::uint16_t KeyboardInterruptOffset = 0xF000;
constexpr std::uint8_t HandlerCheckVector = 0xF0;
constexpr std::array<std::uint8_t, 20> KeyboardInterruptCode = {
    0x66, 0x60,                 // pushad
    0x1E,                       // push ds
    0x06,                       // push es
    0x0F, 0xA0,                 // push fs
    0x0F, 0xA8,                 // push gs
    0xCD, pc::CtrlBreakVector,  // int 1Bh
    0xCD, 0xF0,                 // int F0h
    0x0F, 0xA9,                 // pop gs
    0x0F, 0xA1,                 // pop fs
    0x07,                       // pop es
    0x1F,                       // pop ds
    0x66, 0x61,                 // popad
};
constexpr std::uint8_t IretCode = 0xCF;

// Emulation never reaches this address: it only stops when a hook asks.
constexpr std::uint64_t NoStopAddress = Machine::MemorySize;
// A single stretch of guest code between two stops that runs longer than
// this has hung.
constexpr std::uint64_t StretchTimeoutMicroseconds = 30'000'000;

constexpr std::uint32_t InterruptFlag = 0x0200;
constexpr std::uint32_t TrapFlag = 0x0100;

// Registers that an interrupt handler must give back.
struct GuestRegisters {
    std::array<std::uint32_t, 8> general{};   // EAX ECX EDX EBX ESP EBP ESI EDI
    std::array<std::uint16_t, 6> segments{};  // ES CS SS DS FS GS
    std::uint32_t eip = 0;
    std::uint32_t eflags = 0;
    bool operator==(const GuestRegisters&) const = default;
};

constexpr std::array<int, 8> GeneralIds = {UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX, UC_X86_REG_EBX,
                                           UC_X86_REG_ESP, UC_X86_REG_EBP, UC_X86_REG_ESI, UC_X86_REG_EDI};
constexpr std::array<int, 6> SegmentIds = {UC_X86_REG_ES, UC_X86_REG_CS, UC_X86_REG_SS,
                                           UC_X86_REG_DS, UC_X86_REG_FS, UC_X86_REG_GS};
constexpr std::array<const char*, 8> GeneralNames = {"EAX", "ECX", "EDX", "EBX", "ESP", "EBP", "ESI", "EDI"};
constexpr std::array<const char*, 6> SegmentNames = {"ES", "CS", "SS", "DS", "FS", "GS"};

class Guest {
public:
    Guest(Machine& machine, const std::vector<std::uint8_t>& image) : machine_(machine) {
        Check(uc_open(UC_ARCH_X86, UC_MODE_16, &uc_), "uc_open");
        LoadProgram(image);
        Check(uc_mem_map_ptr(uc_, 0, Machine::MemorySize, UC_PROT_ALL, machine_.Memory()), "map memory");
        AddHooks();
        SetStartRegisters();
        savedRaiseInterrupt_ = machine_.raiseInterrupt;
        savedEndProcess_ = machine_.endProcess;
        machine_.raiseInterrupt = [this](Machine&, std::uint8_t vector) { RaiseHardwareInterrupt(vector); };
        machine_.endProcess = [this](Machine&, std::uint8_t exitCode) { EndProcess(exitCode); };
    }

    ~Guest() {
        machine_.raiseInterrupt = savedRaiseInterrupt_;
        machine_.endProcess = savedEndProcess_;
        uc_close(uc_);
    }

    Guest(const Guest&) = delete;
    Guest& operator=(const Guest&) = delete;

    int Run() {
        for (;;) {
            const std::uint64_t begin =
                Linear(Segment(UC_X86_REG_CS), static_cast<std::uint16_t>(Read(UC_X86_REG_EIP)));
            const uc_err err = uc_emu_start(uc_, begin, NoStopAddress, StretchTimeoutMicroseconds, 0);
            if (failure_) std::rethrow_exception(failure_);
            if (err != UC_ERR_OK) Fail(std::string("emulation stopped: ") + uc_strerror(err));
            std::size_t timedOut = 0;
            uc_query(uc_, UC_QUERY_TIMEOUT, &timedOut);
            if (timedOut != 0) Fail("the program ran on without stopping");
            if (ended_) return exitCode_;

            if (softwareVector_ != 0) {
                const std::uint8_t vector = softwareVector_;
                softwareVector_ = 0;
                EnterHandler(vector);
            } else if (!hardwareVectors_.empty() && (Read(UC_X86_REG_EFLAGS) & InterruptFlag) != 0) {
                hardwareVectors_.pop_front();
                EnterKeyboardInterrupt();
            } else {
                Fail("the program stopped on its own (hlt)");
            }
        }
    }

private:
    static void Check(uc_err err, const char* what) {
        if (err != UC_ERR_OK) throw std::runtime_error(std::string(what) + ": " + uc_strerror(err));
    }

    [[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what + Where()); }

    // Where the guest is, and its registers, for a failure message.
    std::string Where() {
        char where[40];
        std::snprintf(where, sizeof where, " at %04X:%04X", Segment(UC_X86_REG_CS),
                      static_cast<unsigned>(Read(UC_X86_REG_EIP) & 0xFFFF));
        std::string registers;
        const GuestRegisters now = Snapshot();
        for (std::size_t i = 0; i < GeneralIds.size(); ++i) {
            char text[20];
            std::snprintf(text, sizeof text, " %s=%08X", GeneralNames[i], now.general[i]);
            registers += text;
        }
        for (std::size_t i = 0; i < SegmentIds.size(); ++i) {
            char text[20];
            std::snprintf(text, sizeof text, " %s=%04X", SegmentNames[i], now.segments[i]);
            registers += text;
        }
        return where + (";" + registers);
    }

    void LoadProgram(const std::vector<std::uint8_t>& image) {
        if (image.empty() || image.size() > 0xFF00) throw std::runtime_error("not a .COM image of 1 to 65,280 bytes");
        std::uint8_t* memory = machine_.Memory();
        // Junk everywhere DOS would leave memory as it found it, so that a
        // program that relies on cleared memory shows it.
        std::uint32_t junk = 0x2545F491;
        for (std::uint32_t at = 0x500; at < 0xA0000; ++at) {
            junk = junk * 1664525 + 1013904223;
            memory[at] = static_cast<std::uint8_t>(junk >> 24);
        }
        // The program segment prefix: INT 20h at 0, the top of memory, an
        // empty command tail.
        std::uint8_t* psp = memory + Linear(ProgramSegment, 0);
        psp[0] = 0xCD;
        psp[1] = pc::ProgramTerminate;
        psp[2] = 0x00;
        psp[3] = 0xA0;
        psp[0x80] = 0;
        psp[0x81] = 0x0D;
        std::copy(image.begin(), image.end(), psp + 0x100);
        // A .COM file gets its whole segment; the word at the top of its
        // stack is 0, a near return to the INT 20h.
        memory[Linear(ProgramSegment, 0xFFFE)] = 0;
        memory[Linear(ProgramSegment, 0xFFFF)] = 0;

        std::copy(KeyboardInterruptCode.begin(), KeyboardInterruptCode.end(),
                  memory + Linear(BiosSegment, KeyboardInterruptOffset));
        memory[Linear(BiosSegment, KeyboardInterruptOffset) + KeyboardInterruptCode.size()] = IretCode;
    }

    void SetStartRegisters() {
        for (int id : SegmentIds) Write16(id, ProgramSegment);
        // DOS leaves the upper halves of the 32-bit registers as they were:
        // junk, which the start-up code must not rely on.
        Write(UC_X86_REG_EAX, 0x5A5A0000);
        Write(UC_X86_REG_EBX, 0xA5A50000);
        Write(UC_X86_REG_ECX, 0x3C3C00FF);
        Write(UC_X86_REG_EDX, 0xC3C30000 | ProgramSegment);
        Write(UC_X86_REG_ESI, 0x69690100);
        Write(UC_X86_REG_EDI, 0x9696FFFE);
        Write(UC_X86_REG_EBP, 0x0F0F091C);
        Write(UC_X86_REG_ESP, 0xF0F0FFFE);
        Write(UC_X86_REG_EIP, 0x0100);
        Write(UC_X86_REG_EFLAGS, 0x0202);
    }

    void AddHooks() {
        uc_hook hook;
        Check(uc_hook_add(uc_, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(&Guest::OnInterrupt), this, 1, 0),
              "hook interrupts");
        Check(uc_hook_add(uc_, &hook, UC_HOOK_BLOCK, reinterpret_cast<void*>(&Guest::OnBlock), this, 1, 0),
              "hook blocks");
        Check(
            uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Guest::OnPortIn), this, 1, 0, UC_X86_INS_IN),
            "hook in");
        Check(uc_hook_add(uc_, &hook, UC_HOOK_INSN, reinterpret_cast<void*>(&Guest::OnPortOut), this, 1, 0,
                          UC_X86_INS_OUT),
              "hook out");
        // Only the BIOS data area and video memory are watched, as the host
        // build's platform calls are: the program's own memory is not.
        for (const auto& [first, last] : {std::pair<std::uint32_t, std::uint32_t>{0x400, 0x4FF},
                                          std::pair<std::uint32_t, std::uint32_t>{0xB0000, 0xBFFFF}}) {
            Check(uc_hook_add(uc_, &hook, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                              reinterpret_cast<void*>(&Guest::OnMemory), this, first, last),
                  "hook memory");
        }
        Check(
            uc_hook_add(uc_, &hook, UC_HOOK_MEM_INVALID, reinterpret_cast<void*>(&Guest::OnInvalidMemory), this, 1, 0),
            "hook invalid memory");
    }

    // --- hooks: each keeps C++ exceptions out of the emulator's C frames ---

    static void OnInterrupt(uc_engine*, std::uint32_t vector, void* self) {
        static_cast<Guest*>(self)->Guarded([&](Guest& guest) { guest.Interrupt(vector); });
    }

    static std::uint32_t OnPortIn(uc_engine*, std::uint32_t port, int size, void* self) {
        std::uint32_t value = 0xFFFFFFFF;
        static_cast<Guest*>(self)->Guarded([&](Guest& guest) {
            value = 0;
            for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(guest.PortIn(port + i)) << (8 * i);
        });
        return value;
    }

    static void OnPortOut(uc_engine*, std::uint32_t port, int size, std::uint32_t value, void* self) {
        static_cast<Guest*>(self)->Guarded([&](Guest& guest) {
            for (int i = 0; i < size; ++i) guest.PortOut(port + i, static_cast<std::uint8_t>(value >> (8 * i)));
        });
    }

    static void OnMemory(uc_engine*, uc_mem_type type, std::uint64_t address, int size, std::int64_t value,
                         void* self) {
        static_cast<Guest*>(self)->Guarded(
            [&](Guest& guest) { guest.MemoryAccess(type == UC_MEM_WRITE, address, size, value); });
    }

    static bool OnInvalidMemory(uc_engine*, uc_mem_type, std::uint64_t address, int, std::int64_t, void* self) {
        auto* guest = static_cast<Guest*>(self);
        guest->Guarded([&](Guest& g) {
            char text[60];
            std::snprintf(text, sizeof text, "access to unmapped memory at %llX",
                          static_cast<unsigned long long>(address));
            g.Fail(text);
        });
        return false;
    }

    // A raised interrupt is entered at the start of a block of guest code
    // (where the emulator's state is whole) once IF is set. Stopping from a
    // memory hook instead would leave the state of a half-run block.
    static void OnBlock(uc_engine* uc, std::uint64_t, std::uint32_t, void* self) {
        auto* guest = static_cast<Guest*>(self);
        if (!guest->hardwareVectors_.empty() && (guest->Read(UC_X86_REG_EFLAGS) & InterruptFlag) != 0) uc_emu_stop(uc);
    }

    template <typename Action>
    void Guarded(Action action) {
        if (failure_) return;
        try {
            action(*this);
        } catch (...) {
            failure_ = std::current_exception();
            uc_emu_stop(uc_);
        }
    }

    // --- what the hooks do ---

    void Interrupt(std::uint32_t vector) {
        switch (vector) {
            case pc::VideoService:
            case pc::KeyboardService:
            case pc::DosService: Service(static_cast<std::uint8_t>(vector)); break;
            case pc::CtrlBreakVector:
                softwareVector_ = pc::CtrlBreakVector;
                uc_emu_stop(uc_);
                break;
            case HandlerCheckVector: CheckHandlerKeptRegisters(); break;
            default: {
                char text[80];
                std::snprintf(text, sizeof text, "%s %02Xh%s", vector < 0x10 ? "processor exception" : "interrupt",
                              vector,
                              vector == 6     ? " (invalid opcode)"
                              : vector < 0x10 ? ""
                                              : ", which the machine does not serve");
                // The emulator would enter a faulting instruction again and
                // again: send it where nothing is mapped, which ends it.
                const std::string message = text + Where();
                Write16(UC_X86_REG_CS, 0xFFFF);
                Write(UC_X86_REG_EIP, 0xFFF0);
                throw std::runtime_error(message);
            }
        }
    }

    // Tells the machine's host of an access, with the machine's interrupt
    // flag set from the guest's, as the host build's platform calls keep it.
    void Notify(const model::Access& access) {
        machine_.SetInterruptsEnabled((Read(UC_X86_REG_EFLAGS) & InterruptFlag) != 0);
        machine_.Notify(access);
    }

    // A BIOS or DOS service of the model, with the registers of the guest.
    void Service(std::uint8_t vector) {
        pc::Registers regs;
        regs.ax = Read16(UC_X86_REG_AX);
        regs.bx = Read16(UC_X86_REG_BX);
        regs.cx = Read16(UC_X86_REG_CX);
        regs.dx = Read16(UC_X86_REG_DX);
        regs.si = Read16(UC_X86_REG_SI);
        regs.di = Read16(UC_X86_REG_DI);
        regs.bp = Read16(UC_X86_REG_BP);
        regs.ds = Read16(UC_X86_REG_DS);
        regs.es = Read16(UC_X86_REG_ES);
        regs.flags = Read16(UC_X86_REG_FLAGS);
        Notify({.kind = model::Access::Interrupt, .value = vector, .regs = &regs});
        machine_.Interrupt(vector, regs);
        if (ended_) return;
        Write16(UC_X86_REG_AX, regs.ax);
        Write16(UC_X86_REG_BX, regs.bx);
        Write16(UC_X86_REG_CX, regs.cx);
        Write16(UC_X86_REG_DX, regs.dx);
        Write16(UC_X86_REG_SI, regs.si);
        Write16(UC_X86_REG_DI, regs.di);
        Write16(UC_X86_REG_BP, regs.bp);
        Write16(UC_X86_REG_DS, regs.ds);
        Write16(UC_X86_REG_ES, regs.es);
        Write16(UC_X86_REG_FLAGS, regs.flags);
    }

    std::uint8_t PortIn(std::uint32_t port) {
        const auto p = static_cast<std::uint16_t>(port);
        Notify({.kind = model::Access::PortIn, .port = p});
        return machine_.PortIn(p);
    }

    void PortOut(std::uint32_t port, std::uint8_t value) {
        const auto p = static_cast<std::uint16_t>(port);
        Notify({.kind = model::Access::PortOut, .port = p, .value = value});
        machine_.PortOut(p, value);
    }

    void MemoryAccess(bool write, std::uint64_t address, int size, std::int64_t value) {
        std::uint16_t segment = pc::BiosDataSegment;
        if (address >= Linear(pc::ColourTextSegment, 0)) {
            segment = pc::ColourTextSegment;
        } else if (address >= Linear(pc::MonoTextSegment, 0)) {
            segment = pc::MonoTextSegment;
        }
        const auto offset = static_cast<std::uint16_t>(address - Linear(segment, 0));
        Notify({.kind = write ? model::Access::MemoryWrite : model::Access::MemoryRead,
                .segment = segment,
                .offset = offset,
                .count = static_cast<std::size_t>(size),
                .value = static_cast<std::uint8_t>(value)});
        if (write) machine_.ChangedScreen();
    }

    // The model raises a hardware interrupt (Ctrl-Break's INT 1Bh): it is
    // entered at the next block start at which IF is set (OnBlock).
    void RaiseHardwareInterrupt(std::uint8_t vector) { hardwareVectors_.push_back(vector); }

    void EndProcess(std::uint8_t exitCode) {
        ended_ = true;
        exitCode_ = exitCode;
        uc_emu_stop(uc_);
    }

    // --- entering handlers, between two stretches of emulation ---

    void PushWord(std::uint16_t value) {
        const auto sp = static_cast<std::uint16_t>(Read16(UC_X86_REG_SP) - 2);
        Write16(UC_X86_REG_SP, sp);
        const std::uint32_t at = Linear(Read16(UC_X86_REG_SS), sp);
        machine_.Memory()[at % Machine::MemorySize] = static_cast<std::uint8_t>(value);
        machine_.Memory()[(at + 1) % Machine::MemorySize] = static_cast<std::uint8_t>(value >> 8);
    }

    // What the CPU does for an interrupt in real mode: push FLAGS, CS and
    // IP, clear IF and TF, and continue at target.
    void EnterInterrupt(pc::FarPointer target) {
        const std::uint32_t eflags = Read(UC_X86_REG_EFLAGS);
        PushWord(static_cast<std::uint16_t>(eflags));
        PushWord(Read16(UC_X86_REG_CS));
        PushWord(static_cast<std::uint16_t>(Read(UC_X86_REG_EIP)));
        Write(UC_X86_REG_EFLAGS, eflags & ~(InterruptFlag | TrapFlag));
        Write16(UC_X86_REG_CS, target.segment);
        Write(UC_X86_REG_EIP, target.offset);
    }

    void EnterKeyboardInterrupt() { EnterInterrupt({BiosSegment, KeyboardInterruptOffset}); }

    // The INT 1Bh of the keyboard interrupt, through the vector table, with
    // DS = 0040h as a BIOS leaves it and junk in the registers the handler
    // may not rely on.
    void EnterHandler(std::uint8_t vector) {
        Write16(UC_X86_REG_DS, pc::BiosDataSegment);
        Write16(UC_X86_REG_ES, 0xB800);
        Write16(UC_X86_REG_FS, 0x1234);
        Write16(UC_X86_REG_GS, 0x4321);
        Write(UC_X86_REG_EAX, 0xDEAD0040);
        Write(UC_X86_REG_EBX, 0xBEEF0001);
        Write(UC_X86_REG_ECX, 0xCAFE0002);
        Write(UC_X86_REG_EDX, 0xF00D0003);
        Write(UC_X86_REG_ESI, 0x0BAD0004);
        Write(UC_X86_REG_EDI, 0xFACE0005);
        Write(UC_X86_REG_EBP, 0xC0DE0006);
        stackPointerHigh_ = Read(UC_X86_REG_ESP) & 0xFFFF0000;
        Write(UC_X86_REG_ESP, (Read(UC_X86_REG_ESP) & 0xFFFF) | 0x7E570000);
        beforeHandler_ = Snapshot();
        handlerEntered_ = true;
        EnterInterrupt(machine_.Vector(vector));
    }

    void CheckHandlerKeptRegisters() {
        if (!handlerEntered_) Fail("handler check without a handler");
        handlerEntered_ = false;
        GuestRegisters after = Snapshot();
        // The check instruction follows the INT 1Bh, two bytes on.
        after.eip -= 2;
        // The keyboard interrupt's pops give back everything but ESP's upper half.
        Write(UC_X86_REG_ESP, (Read(UC_X86_REG_ESP) & 0xFFFF) | stackPointerHigh_);
        if (after == beforeHandler_) return;
        std::string changed;
        for (std::size_t i = 0; i < GeneralIds.size(); ++i)
            if (after.general[i] != beforeHandler_.general[i]) changed += std::string(" ") + GeneralNames[i];
        for (std::size_t i = 0; i < SegmentIds.size(); ++i)
            if (after.segments[i] != beforeHandler_.segments[i]) changed += std::string(" ") + SegmentNames[i];
        if (after.eip != beforeHandler_.eip) changed += " IP";
        if (after.eflags != beforeHandler_.eflags) changed += " FLAGS";
        Fail("the INT 1Bh handler changed" + changed);
    }

    GuestRegisters Snapshot() {
        GuestRegisters regs;
        for (std::size_t i = 0; i < GeneralIds.size(); ++i) regs.general[i] = Read(GeneralIds[i]);
        for (std::size_t i = 0; i < SegmentIds.size(); ++i) regs.segments[i] = Read16(SegmentIds[i]);
        regs.eip = Read(UC_X86_REG_EIP);
        regs.eflags = Read(UC_X86_REG_EFLAGS);
        return regs;
    }

    // --- registers ---

    std::uint32_t Read(int id) {
        std::uint32_t value = 0;
        uc_reg_read(uc_, id, &value);
        return value;
    }
    std::uint16_t Read16(int id) {
        std::uint16_t value = 0;
        uc_reg_read(uc_, id, &value);
        return value;
    }
    std::uint16_t Segment(int id) { return Read16(id); }
    void Write(int id, std::uint32_t value) { uc_reg_write(uc_, id, &value); }
    void Write16(int id, std::uint16_t value) { uc_reg_write(uc_, id, &value); }

    Machine& machine_;
    uc_engine* uc_ = nullptr;
    std::exception_ptr failure_;
    bool ended_ = false;
    int exitCode_ = 0;
    std::uint8_t softwareVector_ = 0;
    std::deque<std::uint8_t> hardwareVectors_;
    GuestRegisters beforeHandler_;
    std::uint32_t stackPointerHigh_ = 0;
    std::function<void(Machine&, std::uint8_t)> savedRaiseInterrupt_;
    std::function<void(Machine&, std::uint8_t)> savedEndProcess_;
    bool handlerEntered_ = false;
};

}  // namespace

std::vector<std::uint8_t> ReadComFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

scenario::Runner ComRunner(std::vector<std::uint8_t> image) {
    return [image = std::move(image)](Machine& machine) {
        Guest guest(machine, image);
        return guest.Run();
    };
}

}  // namespace dostest
