#include "terminal/run/host.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "terminal/output/palette_setting.h"
#include "terminal/output/size_notice.h"
#include "terminal/run/emergency_restore.h"
#include "terminal/run/restore.h"
#include "terminal/run/signal_handling.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

// Turns off line wrap for the session, so that a glyph a terminal draws
// wider than one cell cannot scroll the screen.
constexpr const char* SessionStartBytes = sequences::WrapOff;

int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Left and right margin mode on, then the margins on the frame's columns
// (which moves the cursor home): columns 1 to 80, the frame's.
std::string FrameMarginBytes() { return sequences::MarginModeOn + sequences::LeftRightMargins(1, FrameColumns); }

std::string WindowSizeRequest(TerminalSize size) { return sequences::WindowSizeRequest(size.rows, size.columns); }

}  // namespace

TerminalHost::TerminalHost(TerminalDevice& device, ColourChoice colours, const TerminalAnswers& answers)
    : device_(device), colours_(colours), answers_(answers), renderer_(colours.depth), decoder_(device.Controls()) {}

void TerminalHost::Start(ProbeOutcome probe) {
    ArmEmergencyRestore(device_.Descriptor(), device_.SavedSettings());
    pendingTypedAhead_ = std::move(probe.typedAhead);
    const auto now = std::chrono::steady_clock::now();
    watchingReplies_ = !probe.replies.Complete() && now < probe.lateRepliesEnd;
    replies_ = std::move(probe.replies);
    if (watchingReplies_) {
        lateRepliesEnd_ = probe.lateRepliesEnd;
        lateHeldDeadline_ = now + std::chrono::milliseconds(LateEscapeWaitMs);
    } else {
        replies_.Finish(pendingTypedAhead_);
        replies_.StopAwaiting();
    }
    TakeTerminal();
}

void TerminalHost::Finish(model::Machine& machine) {
    // The program has ended: only a new size still matters.
    if (TakePendingSignals().resized) UpdateSize();
    Refresh(machine, true);
    if (marginsSet_ || regionSet_) device_.Write(MarginRestoreBytes(Changes()));
    HandBackBlankRows(CaptureFrame(machine));
    std::string bytes = OrderlyRestoreBytes(Changes());
    // A size the user chose since is the user's.
    if (sizeRequested_ && device_.Size() == sizeAsked_) bytes += SizeRestoreBytes(sizeBeforeRequest_);
    device_.Write(bytes);
    device_.RestoreSettings();
    DisarmEmergencyRestore();
}

TerminalChanges TerminalHost::Changes() const {
    return {colours_.setPalette, &answers_, marginsSet_, answers_.leftRightMarginMode, regionSet_};
}

void TerminalHost::UpdateEmergencyBytes() { SetEmergencyBytes(EmergencyRestoreBytes(Changes())); }

void TerminalHost::HandBackBlankRows(const Frame& frame) {
    if (frame.cursorRow >= std::min(size_.rows, FrameRows) ||
        frame.cursorColumn >= std::min(size_.columns, FrameColumns) || !BlankFromCursor(frame))
        return;
    // Erased with the terminal's own colours, so that the shell carries on
    // in them whatever the theme; the rows above the cursor stay as drawn.
    device_.Write(sequences::ResetAttributes + sequences::CursorRowColumn(frame.cursorRow + 1, frame.cursorColumn + 1) +
                  sequences::EraseToScreenEnd);
}

void TerminalHost::KeyboardPolled(model::Machine& machine, bool waiting) {
    HandleSignals(machine);
    if (!pendingTypedAhead_.empty()) Decode(machine, nullptr, 0);
    Refresh(machine, false);
    MoveBacklogToQueue(machine);
    const bool screenChanged = machine.ScreenGeneration() != polledGeneration_;
    polledGeneration_ = machine.ScreenGeneration();
    int timeoutMs = 0;
    // Keys held behind an unsettled Esc are not yet the program's to take.
    if (machine.QueuedKeys() == 0 && (backlog_.Empty() || InputPending())) {
        // Nothing to give: the read waits for a key; a status poll too, unless
        // the program has just been given keys or has drawn since its last
        // poll (it is busy, and polls again).
        if (waiting || (!keysGiven_ && !screenChanged)) timeoutMs = -1;
        keysGiven_ = false;
    }
    if (InputPending()) {
        const int escapeLeft = MillisecondsUntil(InputDeadline());
        timeoutMs = timeoutMs < 0 ? escapeLeft : std::min(timeoutMs, escapeLeft);
    }
    ReadInput(machine, timeoutMs);
    MoveBacklogToQueue(machine);
}

void TerminalHost::HandleSignals(model::Machine& machine) {
    const PendingSignals pending = TakePendingSignals();
    if (pending.suspend) Suspend(false);
    if (pending.resumed) TakeTerminal();
    if (pending.resized) UpdateSize();
    if (pending.interrupt) Handle(machine, {InputEvent::Break});
}

void TerminalHost::Refresh(model::Machine& machine, bool last) {
    if (TooSmall(size_) && !last) {
        if (!noticeShown_) device_.Write(SizeNoticeBytes(size_, answers_.Xterm()));
        noticeShown_ = true;
        return;
    }
    // The last frame puts the cursor where the modelled one is, hidden or
    // not, for the shell that carries on there.
    if (!last && !redrawDue_ && machine.ScreenGeneration() == drawnGeneration_) return;
    const std::string bytes = renderer_.Render(CaptureFrame(machine), last);
    if (!bytes.empty()) device_.Write(bytes);
    drawnGeneration_ = machine.ScreenGeneration();
    redrawDue_ = false;
}

void TerminalHost::ReadInput(model::Machine& machine, int timeoutMs) {
    if (timeoutMs == 0 || device_.WaitForInput(timeoutMs, WakeDescriptor())) {
        std::uint8_t buffer[4096];
        for (std::size_t count; (count = device_.ReadAvailable(buffer, sizeof buffer)) > 0;) {
            Feed(machine, buffer, count);
            if (count < sizeof buffer) break;
        }
    }
    const auto now = std::chrono::steady_clock::now();
    // Nothing more of a possible late reply came in time: its bytes are
    // keys, settled at once (the wait is over for them too).
    bool settle = decoder_.Pending() && now >= escapeDeadline_;
    if (watchingReplies_ && replies_.Holding() && now >= std::min(lateHeldDeadline_, lateRepliesEnd_)) {
        std::string keys;
        replies_.Finish(keys);
        if (now >= lateRepliesEnd_) {
            watchingReplies_ = false;
            replies_.StopAwaiting();
        }
        Decode(machine, reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size());
        settle = true;
    }
    // Nothing more came in time: a held Esc is the Esc key.
    if (settle && decoder_.Pending()) {
        std::vector<InputEvent> events;
        decoder_.Expire(events);
        for (const InputEvent& event : events) Handle(machine, event);
    }
}

bool TerminalHost::InputPending() const { return decoder_.Pending() || (watchingReplies_ && replies_.Holding()); }

std::chrono::steady_clock::time_point TerminalHost::InputDeadline() const {
    auto deadline = std::chrono::steady_clock::time_point::max();
    if (decoder_.Pending()) deadline = escapeDeadline_;
    if (watchingReplies_ && replies_.Holding()) deadline = std::min({deadline, lateHeldDeadline_, lateRepliesEnd_});
    return deadline;
}

void TerminalHost::Feed(model::Machine& machine, const std::uint8_t* bytes, std::size_t count) {
    if (!watchingReplies_) return Decode(machine, bytes, count);
    std::string keys;
    const auto now = std::chrono::steady_clock::now();
    if (now >= lateRepliesEnd_) {
        watchingReplies_ = false;
        replies_.Finish(keys);
        replies_.StopAwaiting();
        keys.append(reinterpret_cast<const char*>(bytes), count);
    } else {
        replies_.Feed(bytes, count, keys);
        if (replies_.Complete()) watchingReplies_ = false;
        // A reply coming byte by byte keeps what it began held.
        lateHeldDeadline_ = now + std::chrono::milliseconds(LateEscapeWaitMs);
    }
    Decode(machine, reinterpret_cast<const std::uint8_t*>(keys.data()), keys.size());
}

void TerminalHost::Decode(model::Machine& machine, const std::uint8_t* bytes, std::size_t count) {
    std::string held;
    if (!pendingTypedAhead_.empty()) {
        held = std::move(pendingTypedAhead_);
        pendingTypedAhead_.clear();
        held.append(reinterpret_cast<const char*>(bytes), count);
        bytes = reinterpret_cast<const std::uint8_t*>(held.data());
        count = held.size();
    }
    const bool wasPending = decoder_.Pending();
    std::vector<InputEvent> events;
    decoder_.Feed(bytes, count, events);
    if (!wasPending && decoder_.Pending())
        escapeDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(EscapeWaitMs);
    for (const InputEvent& event : events) Handle(machine, event);
}

void TerminalHost::Handle(model::Machine& machine, const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Key: backlog_.Add(event.keyCode); break;
        case InputEvent::Break:
            // Ctrl-Break drops every key not yet read, the ones waiting here too.
            backlog_.Clear();
            machine.CtrlBreak();
            keysGiven_ = true;
            break;
        case InputEvent::Suspend: Suspend(true); break;
    }
}

void TerminalHost::MoveBacklogToQueue(model::Machine& machine) {
    // The keys of one read reach the BIOS queue together, as keys typed at
    // once wait there together on the PC: while a lone Esc at the end of a
    // read is unsettled, the keys before it wait with it.
    if (InputPending()) return;
    if (backlog_.MoveToQueue(machine)) keysGiven_ = true;
}

void TerminalHost::Suspend(bool wholeGroup) {
    // The shell gets the terminal back whole, however slow the link.
    RestoreTerminalNow(-1);
    // The restore gave the margins back; the resumed session sets them again.
    marginsSet_ = false;
    regionSet_ = false;
    renderer_.SetFrameMargins(false);
    renderer_.SetFrameRegion(false);
    SuspendProcess(wholeGroup);
    ArmEmergencyRestore(device_.Descriptor(), device_.SavedSettings());
    TakeTerminal();
}

void TerminalHost::TakeTerminal() {
    // Each restore is armed before the change it undoes, so that a signal
    // between the two finds it.
    UpdateEmergencyBytes();
    device_.EnterRawMode();
    std::string bytes = SessionStartBytes;
    if (colours_.setPalette) bytes += VgaPaletteBytes();
    device_.Write(bytes);
    UpdateSize();
    // Asked once (again after a suspend gave the old size back): a terminal
    // that allows it grows to what the screen needs.
    if (TooSmall(size_) && (!sizeRequested_ || sizeGranted_)) {
        if (!sizeRequested_) sizeBeforeRequest_ = size_;
        sizeRequested_ = true;
        sizeAsked_ = {std::max(size_.columns, NeededSize.columns), std::max(size_.rows, NeededSize.rows)};
        SetEmergencySizeRestore(sizeAsked_.columns, sizeAsked_.rows, SizeRestoreBytes(sizeBeforeRequest_));
        device_.Write(WindowSizeRequest(sizeAsked_));
    }
}

void TerminalHost::UpdateSize() {
    size_ = device_.Size();
    renderer_.SetTerminalSize(size_.columns, size_.rows);
    UpdateMargins();
    noticeShown_ = false;
    redrawDue_ = true;
    if (sizeRequested_ && !TooSmall(size_)) sizeGranted_ = true;
}

void TerminalHost::UpdateMargins() {
    const bool fits = !TooSmall(size_);
    // Only a terminal that reports its settings can confirm the margins it
    // keeps; the Linux console, which is not asked, cannot.
    const bool confirmable = answers_.statusReports;
    const bool terminalHasThem = answers_.leftRightMarginMode == 1 || answers_.leftRightMarginMode == 2;
    // Not while the too-small notice shows: its lines may cross column 80.
    const bool columnsWanted = confirmable && terminalHasThem && size_.columns > FrameColumns && fits;
    // On exactly 25 rows the whole screen is the frame's region already.
    const bool rowsWanted = confirmable && size_.rows > FrameRows && fits;
    TerminalChanges unwanted = Changes();
    unwanted.marginsSet = marginsSet_ && !columnsWanted;
    unwanted.regionSet = regionSet_ && !rowsWanted;
    const std::string giveBack = MarginRestoreBytes(unwanted);
    if (!giveBack.empty()) device_.Write(giveBack);
    // Set again after every size change; each restore is armed first.
    const bool changed = marginsSet_ != columnsWanted || regionSet_ != rowsWanted;
    marginsSet_ = columnsWanted;
    regionSet_ = rowsWanted;
    if (changed) UpdateEmergencyBytes();
    if (columnsWanted || rowsWanted) {
        // Set, then asked for: each is relied on only as reported.
        std::string bytes;
        if (columnsWanted) bytes += FrameMarginBytes() + sequences::RequestLeftRightMargins;
        if (rowsWanted) bytes += sequences::TopBottomMargins(1, FrameRows) + sequences::RequestTopBottomMargins;
        replies_.ExpectAnotherBatch();
        device_.Write(bytes + sequences::RequestDeviceAttributes);
        AwaitReplies();
        const TerminalAnswers& reported = replies_.Answers();
        TerminalChanges unconfirmed = Changes();
        unconfirmed.marginsSet = columnsWanted && reported.leftRightMargins != sequences::MarginPair(1, FrameColumns);
        unconfirmed.regionSet = rowsWanted && reported.topBottomMargins != sequences::MarginPair(1, FrameRows);
        if (unconfirmed.marginsSet || unconfirmed.regionSet) {
            device_.Write(MarginRestoreBytes(unconfirmed));
            marginsSet_ = marginsSet_ && !unconfirmed.marginsSet;
            regionSet_ = regionSet_ && !unconfirmed.regionSet;
            UpdateEmergencyBytes();
        }
    }
    renderer_.SetFrameMargins(marginsSet_);
    renderer_.SetFrameRegion(regionSet_);
}

void TerminalHost::AwaitReplies() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto last = start + std::chrono::milliseconds(ProbeLongestMs);
    auto deadline = start + std::chrono::milliseconds(ProbeWaitMs);
    while (!replies_.Complete()) {
        const int left = MillisecondsUntil(std::min(deadline, last));
        if (left <= 0) break;
        if (!device_.WaitForInput(left)) continue;
        std::uint8_t buffer[1024];
        const std::size_t count = device_.ReadAvailable(buffer, sizeof buffer);
        replies_.Feed(buffer, count, pendingTypedAhead_);
        KeepNewestKeys(pendingTypedAhead_, TypedAheadLimit);
        // Replies still coming over a slow link: the wait goes on from here.
        if (count > 0) deadline = Clock::now() + std::chrono::milliseconds(ProbeWaitMs);
    }
    const auto now = Clock::now();
    watchingReplies_ = !replies_.Complete();
    if (watchingReplies_) {
        lateRepliesEnd_ = std::max(lateRepliesEnd_, now + std::chrono::milliseconds(LateRepliesMs));
        lateHeldDeadline_ = now + std::chrono::milliseconds(LateEscapeWaitMs);
    }
}

}  // namespace terminal
