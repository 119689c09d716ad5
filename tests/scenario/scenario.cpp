/*
 * Drives a program on the modelled machine through a script and gathers what the run leaves. Run
 * attaches a ScriptedHost to a new machine, which calls it before accesses and at keyboard polls;
 * there it records events and lets the current step act. One step is current at a time, and the
 * next takes over once it has acted. When the script is used up and the program waits again, an
 * exception unwinds the runner and Run still collects the outcome.
 */
#include "tests/scenario/scenario.h"

#include <cstdio>
#include <stdexcept>

#include "platform/pc_addresses.h"
#include "platform/pc_services.h"
#include "viewer/art_view.h"
#include "viewer/viewer.h"

namespace scenario {

namespace {

// Thrown through the program when the script has run out and the program
// waits for a key; the run then ends with Outcome::StillRunning.
struct ScriptFinished {};

// Counts consecutive keyboard polls that found nothing queued, with nothing
// else done in between: two in a row mean the program is in its wait for a
// key, not at the end of reading a batch of keys.
constexpr int IdlePolls = 2;

// Keeps a reference to the script, so the script must outlive the host. next_ marks the current
// step; matches_ and stalls_ belong to that step and restart when it acts.
class ScriptedHost : public model::MachineHost {
public:
    explicit ScriptedHost(const Script& script) : script_(script) {}

    void BeforeAccess(model::Machine& machine, const model::Access& access) override {
        Keep(machine, access);
        // Work between two polls breaks the row, even a memory read that is not recorded, so the
        // empty poll that ends one batch of keys does not pair up with a later one.
        if (access.kind != model::Access::Interrupt || access.value != pc::KeyboardService) emptyPolls_ = 0;
        if (next_ >= script_.size()) return;
        const Step& step = script_[next_];
        if (!Matches(step.when, access)) return;
        // Matches count while this step is current: with occurrence 2 the first match passes and
        // the step acts just before the second. The event itself is already in the record.
        if (++matches_ == step.when.occurrence) Act(machine);
    }

    void KeyboardPolled(model::Machine& machine, bool waiting) override {
        if (machine.QueuedKeys() != 0) {
            emptyPolls_ = 0;
            return;
        }
        // A blocking read counts as idle at once; a plain poll must come up empty twice in a row.
        if (!waiting && ++emptyPolls_ < IdlePolls) return;
        emptyPolls_ = 0;
        if (next_ < script_.size() && script_[next_].when.kind == Trigger::Idle) {
            Act(machine);
            return;
        }
        // The queue is empty here, so the last step's keys have been taken before a used-up script
        // ends the run.
        if (next_ >= script_.size()) throw ScriptFinished{};
        // The program waits while a step for a later point is still due:
        // it will never come.
        if (++stalls_ > 1000) throw ScriptFinished{};
    }

    void PortRead(model::Machine&, std::uint16_t port, std::uint8_t value) override {
        // Keep records a read before the port has answered, so the value is filled in afterwards.
        // The check leaves the record alone when its last event is not that read.
        if (!record_.empty() && record_.back().kind == Event::PortIn && record_.back().port == port)
            record_.back().value = value;
    }

    bool StepsLeft() const { return next_ < script_.size(); }
    Record TakeRecord() { return std::move(record_); }

private:
    void Keep(const model::Machine& machine, const model::Access& access) {
        Event event;
        event.interruptsEnabled = machine.InterruptsEnabled();
        switch (access.kind) {
            case model::Access::Interrupt:
                event.kind = Event::Service;
                event.vector = access.value;
                event.ax = access.regs->ax;
                event.bx = access.regs->bx;
                event.cx = access.regs->cx;
                event.dx = access.regs->dx;
                break;
            case model::Access::PortIn:
                event.kind = Event::PortIn;
                event.port = access.port;
                break;
            case model::Access::PortOut:
                event.kind = Event::PortOut;
                event.port = access.port;
                event.value = access.value;
                break;
            case model::Access::MemoryWrite:
                event.kind = Event::Store;
                event.segment = access.segment;
                event.offset = access.offset;
                event.count = access.count;
                // A longer store keeps value 0, so two records compare it by place and length, not
                // by contents.
                event.value = access.count == 1 ? access.value : 0;
                break;
            case model::Access::MemoryRead:
            case model::Access::InterruptFlag: return;  // the flag is kept with every event instead
        }
        record_.push_back(event);
    }

    static bool Matches(const Trigger& when, const model::Access& access) {
        switch (when.kind) {
            case Trigger::Idle: return false;
            case Trigger::Service:
                return access.kind == model::Access::Interrupt && access.value == when.vector &&
                       access.regs->ah() == when.function && (!when.matchCx || access.regs->cx == when.cx);
            // A write matches by its start: one that begins earlier and runs across the offset
            // does not count.
            case Trigger::VideoWrite:
                return access.kind == model::Access::MemoryWrite && access.segment == pc::ColourTextSegment &&
                       access.offset == when.offset;
        }
        return false;
    }

    // Keys go in before Ctrl-Break, so a step with both breaks in with its keys already queued.
    void Act(model::Machine& machine) {
        const Step& step = script_[next_++];
        matches_ = 0;
        stalls_ = 0;
        for (std::uint16_t keyCode : step.keys) machine.QueueKey(keyCode);
        if (step.ctrlBreak) machine.CtrlBreak();
    }

    const Script& script_;
    std::size_t next_ = 0;
    int matches_ = 0;
    int emptyPolls_ = 0;
    int stalls_ = 0;
    Record record_;
};

}  // namespace

Step Keys(std::vector<std::uint16_t> keys) { return Step{Trigger{}, std::move(keys), false}; }

// Presses(Right, 12) is one step that queues twelve codes together; OneByOne(Right, 12) is twelve
// steps, each waiting for an idle program.
Step Presses(std::uint16_t keyCode, int count) {
    return Keys(std::vector<std::uint16_t>(static_cast<std::size_t>(count), keyCode));
}

Step Break() { return Step{Trigger{}, {}, true}; }

Step BreakAt(Trigger when) { return Step{when, {}, true}; }

Trigger AtService(std::uint8_t vector, std::uint8_t function) {
    Trigger when;
    when.kind = Trigger::Service;
    when.vector = vector;
    when.function = function;
    return when;
}

Trigger AtService(std::uint8_t vector, std::uint8_t function, std::uint16_t cx) {
    Trigger when = AtService(vector, function);
    when.matchCx = true;
    when.cx = cx;
    return when;
}

Trigger AtVideoWrite(std::uint16_t offset, int occurrence) {
    Trigger when;
    when.kind = Trigger::VideoWrite;
    when.offset = offset;
    when.occurrence = occurrence;
    return when;
}

Script OneByOne(std::uint16_t keyCode, int count) { return Script(static_cast<std::size_t>(count), Keys({keyCode})); }

Script Concat(std::vector<Script> parts) {
    Script all;
    for (const Script& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Row 12, column 40 is at byte 2 * (12 * 80 + 40) = 2000, with the character in the low byte and
// the attribute in the high byte. The index is not checked, so callers keep to rows 0 to 49 and
// columns 0 to 79.
std::uint16_t Outcome::ColourCell(int row, int column) const {
    const std::size_t at = static_cast<std::size_t>(2 * (row * 80 + column));
    return static_cast<std::uint16_t>(colourText[at] | (colourText[at + 1] << 8));
}

// The buffer holds 25 rows, so the last cell is row 24, column 79, at byte 3998.
std::uint16_t Outcome::MonoCell(int row, int column) const {
    const std::size_t at = static_cast<std::size_t>(2 * (row * 80 + column));
    return static_cast<std::uint16_t>(monoText[at] | (monoText[at + 1] << 8));
}

// The runner keeps the address of config, not a copy, so config must outlive it. The same holds
// for ArtRunner.
Runner NativeRunner(const viewer::ViewerConfig& config) {
    const viewer::ViewerConfig* chosen = &config;
    return [chosen](model::Machine& machine) { return machine.Run([chosen] { viewer::RunViewer(*chosen); }); };
}

Runner ArtRunner(const viewer::ViewerConfig& config) {
    const viewer::ViewerConfig* chosen = &config;
    return [chosen](model::Machine& machine) { return machine.Run([chosen] { viewer::RunArtViewer(*chosen); }); };
}

// Gives an outcome both for a program that exits and for one still waiting at the script's end;
// other exceptions pass through to the caller.
Outcome Run(const model::PowerOn& powerOn, const Script& script, const Runner& runner) {
    model::Machine machine(powerOn);
    ScriptedHost host(script);
    machine.SetHost(&host);
    Outcome outcome;
    try {
        outcome.exitCode = runner(machine);
    } catch (const ScriptFinished&) {
        outcome.exitCode = Outcome::StillRunning;
    }
    machine.SetHost(nullptr);
    // Checked before anything is collected, so a run that met an unserved call yields no outcome
    // to compare.
    RequireAllServed(machine);

    const std::uint8_t* memory = machine.Memory();
    const std::uint32_t colour = model::Machine::Linear(pc::ColourTextSegment, 0);
    const std::uint32_t mono = model::Machine::Linear(pc::MonoTextSegment, 0);
    outcome.colourText.assign(memory + colour, memory + colour + 8000);
    outcome.monoText.assign(memory + mono, memory + mono + 4000);
    outcome.videoMode = machine.VideoMode();
    outcome.cursorWord = machine.CursorWord();
    outcome.cursorShape = machine.CursorShape();
    outcome.crtc = {machine.CrtcRegister(pc::CrtcCursorStart), machine.CrtcRegister(pc::CrtcCursorEnd),
                    machine.CrtcRegister(pc::CrtcCursorHigh), machine.CrtcRegister(pc::CrtcCursorLow)};
    outcome.beeps = machine.Beeps();
    outcome.queuedKeys = machine.QueuedKeys();
    outcome.breakVector = machine.Vector(pc::CtrlBreakVector);
    outcome.blinking = machine.Blinking();
    outcome.stepsLeft = host.StepsLeft();
    outcome.record = host.TakeRecord();
    return outcome;
}

// The separator starts as a colon and then turns into a comma, so calls a and b end the text with
// ": a, b".
void RequireAllServed(const model::Machine& machine) {
    if (machine.Unserved().empty()) return;
    std::string text = "the modelled PC does not serve";
    const char* separator = ": ";
    for (const std::string& call : machine.Unserved()) {
        text += separator + call;
        separator = ", ";
    }
    throw UnservedCall(text);
}

std::string Describe(const Event& event) {
    char text[120];
    const char* flag = event.interruptsEnabled ? "IF=1" : "IF=0";
    switch (event.kind) {
        case Event::Service:
            std::snprintf(text, sizeof text, "INT %02Xh AX=%04X BX=%04X CX=%04X DX=%04X %s", event.vector, event.ax,
                          event.bx, event.cx, event.dx, flag);
            break;
        case Event::PortIn:
            std::snprintf(text, sizeof text, "IN %04Xh -> %02X %s", event.port, event.value, flag);
            break;
        case Event::PortOut:
            std::snprintf(text, sizeof text, "OUT %04Xh <- %02X %s", event.port, event.value, flag);
            break;
        case Event::Store:
            // Gives the size and place of a store but not its value, which the record holds for
            // one-byte stores.
            std::snprintf(text, sizeof text, "store %zu at %04X:%04X %s", event.count, event.segment, event.offset,
                          flag);
            break;
    }
    return text;
}

// Outcomes that differ in the screen buffers, the blink, the break vector or the record alone give
// the same text here.
std::string Describe(const Outcome& outcome) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "exit %d, mode %02X, cursor word %04X, shape %04X, CRTC %02X %02X %02X %02X, beeps %u, "
                  "queued %zu, steps left %d",
                  outcome.exitCode, outcome.videoMode, outcome.cursorWord, outcome.cursorShape, outcome.crtc[0],
                  outcome.crtc[1], outcome.crtc[2], outcome.crtc[3], outcome.beeps, outcome.queuedKeys,
                  outcome.stepsLeft ? 1 : 0);
    return text;
}

}  // namespace scenario
