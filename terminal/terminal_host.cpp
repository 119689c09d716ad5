/*
 * Runs the real terminal from the program's keyboard polls: each poll acts on signals, draws if
 * needed, then waits for input and decodes it. Keys pass through backlog_ into the machine's
 * queue, which is topped up before and after reading. Start comes before the first poll and Finish
 * after the last. Every size change goes through UpdateSize, which forces a new frame or notice.
 */
#include "terminal/terminal_host.h"

#include <algorithm>
#include <vector>

#include "terminal/emergency_restore.h"
#include "terminal/frame.h"
#include "terminal/signal_handling.h"
#include "terminal/size_notice.h"

namespace terminal {

namespace {

// Turns off line wrap for the session, so that a glyph a terminal draws
// wider than one cell cannot scroll the screen.
constexpr const char* SessionStartBytes = "\x1b[?7l";

// Rounds up, so 0.4 ms left becomes a wait of 1 rather than a poll that returns too early; a past
// deadline gives 0.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

TerminalHost::TerminalHost(TerminalDevice& device, ColourDepth depth)
    : device_(device), renderer_(depth), decoder_(device.Controls()) {}

void TerminalHost::Start() {
    // Armed before raw mode, so a signal between the two steps finds the restore ready.
    ArmEmergencyRestore(device_.Descriptor(), device_.SavedSettings());
    device_.EnterRawMode();
    device_.Write(SessionStartBytes);
    UpdateSize();
}

void TerminalHost::Finish(model::Machine& machine) {
    // The program has ended: only a new size still matters.
    if (TakePendingSignals().resized) UpdateSize();
    // If the notice stood in for the frame, redrawDue_ is still set, so the last frame is drawn
    // here and not skipped as unchanged.
    Refresh(machine, true);
    device_.Write(OrderlyResetBytes);
    device_.RestoreSettings();
    DisarmEmergencyRestore();
}

void TerminalHost::KeyboardPolled(model::Machine& machine, bool waiting) {
    HandleSignals(machine);
    Refresh(machine, false);
    MoveBacklogToQueue(machine);
    int timeoutMs = 0;
    // Waits only when the program has nothing to read: 250 ms for a blocked read, 10 ms for a
    // status poll, and 0 for the first empty status poll after keys were given.
    if (machine.QueuedKeys() == 0 && backlog_.empty()) {
        if (waiting || !keysGiven_) timeoutMs = waiting ? BlockedWaitMs : IdleWaitMs;
        keysGiven_ = false;
    }
    // A held Esc shortens the wait: with 30 ms to its deadline, a 250 ms wait becomes 30.
    if (decoder_.Pending()) timeoutMs = std::min(timeoutMs, MillisecondsUntil(escapeDeadline_));
    ReadInput(machine, timeoutMs);
    MoveBacklogToQueue(machine);
}

void TerminalHost::HandleSignals(model::Machine& machine) {
    // Works on a copy of the flags, so the SIGCONT that ends a Suspend below is seen at the next
    // poll.
    const PendingSignals pending = TakePendingSignals();
    if (pending.suspend) Suspend(false);
    if (pending.resumed) TakeBackTerminal();
    if (pending.resized) UpdateSize();
    if (pending.interrupt) Handle(machine, {InputEvent::Break});
}

void TerminalHost::Refresh(model::Machine& machine, bool evenWhenTooSmall) {
    if (TooSmall(size_) && !evenWhenTooSmall) {
        // Written once per size; redrawDue_ stays set, so the frame follows once the terminal is
        // large enough.
        if (!noticeShown_) device_.Write(SizeNoticeBytes(size_));
        noticeShown_ = true;
        return;
    }
    if (!redrawDue_ && machine.ScreenGeneration() == drawnGeneration_) return;
    const std::string bytes = renderer_.Render(CaptureFrame(machine));
    if (!bytes.empty()) device_.Write(bytes);
    drawnGeneration_ = machine.ScreenGeneration();
    redrawDue_ = false;
}

void TerminalHost::ReadInput(model::Machine& machine, int timeoutMs) {
    std::vector<InputEvent> events;
    if (timeoutMs <= 0 || device_.WaitForInput(timeoutMs)) {
        const bool wasPending = decoder_.Pending();
        std::uint8_t buffer[4096];
        for (std::size_t count; (count = device_.ReadAvailable(buffer, sizeof buffer)) > 0;) {
            decoder_.Feed(buffer, count, events);
            // A short read means the input is drained for now; a full buffer may have more behind
            // it.
            if (count < sizeof buffer) break;
        }
        // The deadline runs from when the decoder began to hold bytes; reads that leave it pending
        // do not extend it.
        if (!wasPending && decoder_.Pending())
            escapeDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(EscapeWaitMs);
    }
    // Nothing more came in time: a held Esc is the Esc key.
    if (decoder_.Pending() && std::chrono::steady_clock::now() >= escapeDeadline_) decoder_.Expire(events);
    for (const InputEvent& event : events) Handle(machine, event);
}

void TerminalHost::Handle(model::Machine& machine, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Key:
            if (backlog_.size() < BacklogLimit) backlog_.push_back(event.keyCode);
            break;
        case InputEvent::Break:
            // Ctrl-Break drops every key not yet read, the ones waiting here too.
            backlog_.clear();
            machine.CtrlBreak();
            keysGiven_ = true;
            break;
        case InputEvent::Suspend:
            Suspend(true);
            break;
    }
}

void TerminalHost::MoveBacklogToQueue(model::Machine& machine) {
    // A key the queue refuses stays at the front, so order is kept and the next poll tries it
    // again.
    while (!backlog_.empty() && machine.QueueKey(backlog_.front())) {
        backlog_.pop_front();
        keysGiven_ = true;
    }
}

void TerminalHost::Suspend(bool wholeGroup) {
    // The shell gets a restored terminal before the stop; afterwards the restore is armed again
    // ahead of raw mode, as in Start.
    RestoreTerminalNow();
    SuspendProcess(wholeGroup);
    ArmEmergencyRestore(device_.Descriptor(), device_.SavedSettings());
    TakeBackTerminal();
}

void TerminalHost::TakeBackTerminal() {
    device_.EnterRawMode();
    device_.Write(SessionStartBytes);
    UpdateSize();
}

void TerminalHost::UpdateSize() {
    size_ = device_.Size();
    renderer_.SetTerminalSize(size_.columns, size_.rows);
    noticeShown_ = false;
    redrawDue_ = true;
}

}  // namespace terminal
