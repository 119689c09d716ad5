#include "web/host/web_host.h"

#include <algorithm>

namespace web {

// Past the backlog the oldest key goes, so the last key pressed is always
// the one the program reads last (a Ctrl-Break waiting here is never dropped).
void WebHost::AddKey(std::uint16_t keyCode) {
    if (events_.size() >= BacklogLimit) {
        const auto oldestKey =
            std::find_if(events_.begin(), events_.end(), [](const Event& event) { return !event.ctrlBreak; });
        if (oldestKey == events_.end()) return;
        events_.erase(oldestKey);
    }
    events_.push_back({false, keyCode});
}

void WebHost::AddBreak() { events_.push_back({true, 0}); }

void WebHost::Reset() {
    events_.clear();
    backlog_.Clear();
    keysGiven_ = false;
    redrawDue_ = true;
    painter_.Invalidate();
}

void WebHost::KeyboardPolled(model::Machine& machine, bool waiting) {
    Refresh(machine);
    TakeEvents(machine);
    if (machine.QueuedKeys() == 0 && backlog_.Empty()) {
        const bool wait = waiting || !keysGiven_;
        keysGiven_ = false;
        if (wait) {
            page_.waitForInput();
            TakeEvents(machine);
        }
    }
}

void WebHost::Refresh(const model::Machine& machine) {
    if (!redrawDue_ && machine.ScreenGeneration() == drawnGeneration_) return;
    painter_.Paint(machine);
    drawnGeneration_ = machine.ScreenGeneration();
    redrawDue_ = false;
    page_.present(painter_);
}

void WebHost::Blink(const model::Machine& machine, bool cursorOn, bool charactersOn) {
    painter_.SetBlinkPhases(cursorOn, charactersOn);
    painter_.Paint(machine);
    if (painter_.AnythingRepainted()) page_.present(painter_);
}

void WebHost::TakeEvents(model::Machine& machine) {
    while (!events_.empty()) {
        const Event event = events_.front();
        events_.pop_front();
        if (event.ctrlBreak) {
            // Ctrl-Break drops every key not yet read, the ones waiting here too.
            backlog_.Clear();
            machine.CtrlBreak();
            keysGiven_ = true;
        } else {
            backlog_.Add(event.keyCode);
        }
    }
    MoveBacklogToQueue(machine);
}

void WebHost::MoveBacklogToQueue(model::Machine& machine) {
    if (backlog_.MoveToQueue(machine)) keysGiven_ = true;
}

}  // namespace web
