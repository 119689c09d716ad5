// The modelled PC's monitor and keyboard in a web page: on every keyboard
// poll of the program it paints what changed onto the page's canvas and
// moves the keys the page delivered into the BIOS queue; with nothing to
// read it gives the browser back its thread until the next key arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "model/key_backlog.h"
#include "model/machine.h"
#include "web/host/screen_painter.h"

namespace web {

// What the host needs from its page; the browser build binds these to the
// page's JavaScript.
struct Page {
    // Shows the painter's repainted cells.
    std::function<void(const ScreenPainter&)> present;
    // Suspends the program until input may have arrived (a key, Ctrl-Break,
    // or a frame later); returns when it is to look again.
    std::function<void()> waitForInput;
};

class WebHost : public model::MachineHost {
public:
    explicit WebHost(Page page) : page_(std::move(page)) {}

    // A key code, or Ctrl-Break, from the page; taken at the next poll.
    void AddKey(std::uint16_t keyCode);
    void AddBreak();
    // Drops what has not been taken and has the next refresh paint all.
    void Reset();

    void KeyboardPolled(model::Machine& machine, bool waiting) override;
    // Paints and shows what changed on the modelled screen.
    void Refresh(const model::Machine& machine);
    // A new blink phase of the cursor and of blinking characters.
    void Blink(const model::Machine& machine, bool cursorOn, bool charactersOn);

    // Keys beyond this many, not yet taken by the program, drop the oldest.
    static constexpr std::size_t BacklogLimit = model::KeyBacklog::Limit;

private:
    struct Event {
        bool ctrlBreak;
        std::uint16_t keyCode;
    };

    void TakeEvents(model::Machine& machine);
    void MoveBacklogToQueue(model::Machine& machine);

    Page page_;
    ScreenPainter painter_;
    std::deque<Event> events_;           // from the page, not yet seen by the machine
    model::KeyBacklog backlog_;  // key codes the BIOS queue had no room for
    std::uint64_t drawnGeneration_ = 0;
    bool redrawDue_ = true;
    // Keys went into the BIOS queue since the last wait: the program is
    // reading them and draws next, so the status poll that finds the queue
    // empty must not wait before that frame.
    bool keysGiven_ = false;
};

}  // namespace web
