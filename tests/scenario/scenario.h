// Runs a whole program on the modelled PC from a power-on description and a
// script of events, and captures what the program leaves behind.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/machine.h"
#include "platform/pc_services.h"
#include "viewer/viewer_config.h"

namespace scenario {

// BIOS key codes: scan code high byte, character code low byte.
namespace key {
constexpr std::uint16_t Esc = 0x011B;
constexpr std::uint16_t Left = 0x4B00;
constexpr std::uint16_t Right = 0x4D00;
constexpr std::uint16_t Up = 0x4800;
constexpr std::uint16_t Down = 0x5000;
constexpr std::uint16_t Home = 0x4700;
constexpr std::uint16_t End = 0x4F00;
constexpr std::uint16_t PageUp = 0x4900;
constexpr std::uint16_t PageDown = 0x5100;
constexpr std::uint16_t F1 = 0x3B00;
constexpr std::uint16_t CapitalK = 0x254B;
constexpr std::uint16_t CapitalM = 0x324D;
constexpr std::uint16_t SmallK = 0x256B;
constexpr std::uint16_t SmallM = 0x326D;
constexpr std::uint16_t Keypad4NumLock = 0x4B34;
constexpr std::uint16_t Keypad6NumLock = 0x4D36;
constexpr std::uint16_t Keypad2NumLock = 0x5032;
// The letters whose bytes are the scan codes of Home, Up, PgUp, End, Down
// and PgDn, and their small forms.
constexpr std::uint16_t CapitalG = 0x2247;
constexpr std::uint16_t CapitalH = 0x2348;
constexpr std::uint16_t CapitalI = 0x1749;
constexpr std::uint16_t CapitalO = 0x184F;
constexpr std::uint16_t CapitalP = 0x1950;
constexpr std::uint16_t CapitalQ = 0x1051;
constexpr std::uint16_t SmallG = 0x2267;
constexpr std::uint16_t SmallH = 0x2368;
constexpr std::uint16_t SmallI = 0x1769;
constexpr std::uint16_t SmallO = 0x186F;
constexpr std::uint16_t SmallP = 0x1970;
constexpr std::uint16_t SmallQ = 0x1071;
constexpr std::uint16_t CtrlLeftBracket = 0x1A1B;
constexpr std::uint16_t AltRightBracket = 0x1B00;
constexpr std::uint16_t CtrlC = 0x2E03;
constexpr std::uint16_t BreakCode = 0x0000;
}  // namespace key

// When a step acts.
struct Trigger {
    enum Kind {
        Idle,        // the program waits for a key with nothing queued
        Service,     // before the program calls INT vector with AH = function (and CX = cx if matchCx)
        VideoWrite,  // before the program writes the colour text buffer at offset
    } kind = Idle;
    std::uint8_t vector = 0;
    std::uint8_t function = 0;
    bool matchCx = false;
    std::uint16_t cx = 0;
    std::uint16_t offset = 0;
    int occurrence = 1;  // act on the n-th match since the step before it acted
};

struct Step {
    Trigger when;
    std::vector<std::uint16_t> keys;  // queued as the keyboard interrupt would
    bool ctrlBreak = false;           // then Ctrl-Break
};

using Script = std::vector<Step>;

// Steps that act when the program next waits for a key.
Step Keys(std::vector<std::uint16_t> keys);
Step Presses(std::uint16_t keyCode, int count);  // count key codes at once
Step Break();
// A step that acts at a service call or a video write.
Step BreakAt(Trigger when);
Trigger AtService(std::uint8_t vector, std::uint8_t function);
Trigger AtService(std::uint8_t vector, std::uint8_t function, std::uint16_t cx);
Trigger AtVideoWrite(std::uint16_t offset, int occurrence);
// A script of separate key presses: each is read in its own wait.
Script OneByOne(std::uint16_t keyCode, int count);
Script Concat(std::vector<Script> parts);

// One thing the program did that the hardware sees, in the order it came,
// with the interrupt flag as it stood.
struct Event {
    enum Kind {
        Service,  // INT vector with ax..dx on entry
        PortIn,   // from port; value is what it answered
        PortOut,  // value to port
        Store,    // count bytes written at segment:offset (BIOS data area or video memory)
    } kind = Service;
    std::uint8_t vector = 0;
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
    std::uint16_t port = 0;
    std::uint8_t value = 0;  // port value, or the byte of a one-byte store
    std::uint16_t segment = 0, offset = 0;
    std::size_t count = 0;
    bool interruptsEnabled = true;

    std::uint8_t ah() const { return pc::Registers::High(ax); }
    std::uint8_t al() const { return pc::Registers::Low(ax); }
    bool IsService(std::uint8_t v, std::uint8_t function) const {
        return kind == Service && vector == v && ah() == function;
    }
    bool IsStore(std::uint16_t s, std::uint16_t o) const { return kind == Store && segment == s && offset == o; }
    bool operator==(const Event&) const = default;
};
using Record = std::vector<Event>;

// Text of an event for a failure message.
std::string Describe(const Event& event);

// A run in which the program reached an interrupt function, vector or port
// that the modelled PC does not serve; what names each one.
struct UnservedCall : std::runtime_error {
    explicit UnservedCall(const std::string& what) : std::runtime_error(what) {}
};

// Throws UnservedCall when machine has recorded an unserved call.
void RequireAllServed(const model::Machine& machine);

// What a run leaves behind.
struct Outcome {
    static constexpr int StillRunning = -1;  // the script ran out while the program waited
    int exitCode = StillRunning;
    std::vector<std::uint8_t> colourText;  // B800:0000, 8000 bytes (50 rows of 80)
    std::vector<std::uint8_t> monoText;    // B000:0000, 4000 bytes
    std::uint8_t videoMode = 0;
    std::uint16_t cursorWord = 0;
    std::uint16_t cursorShape = 0;
    std::array<std::uint8_t, 4> crtc{};  // registers 0Ah, 0Bh, 0Eh, 0Fh
    unsigned beeps = 0;
    std::size_t queuedKeys = 0;
    pc::FarPointer breakVector;
    bool blinking = true;    // the adapter's blink at the end
    bool stepsLeft = false;  // some step never acted
    Record record;           // service calls, port accesses and stores, in order

    // Cell at row, column of an 80-column screen in the colour text buffer.
    std::uint16_t ColourCell(int row, int column) const;
    std::uint16_t MonoCell(int row, int column) const;
    bool operator==(const Outcome&) const = default;
};

// Runs a program on a machine: the host build runs the program's entry
// natively; an emulated CPU runs its DOS build. Returns the exit code.
using Runner = std::function<int(model::Machine&)>;
Runner NativeRunner(const viewer::ViewerConfig& config);
// The made programs' viewer (RunArtViewer), as the kit program runs it.
Runner ArtRunner(const viewer::ViewerConfig& config);

// Runs the program; throws UnservedCall when it reached anything the
// modelled PC does not serve.
Outcome Run(const model::PowerOn& powerOn, const Script& script, const Runner& runner);

// Text of an outcome for a failure message.
std::string Describe(const Outcome& outcome);

}  // namespace scenario
