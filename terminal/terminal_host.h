// The modelled PC's monitor and keyboard in a real terminal: on every
// keyboard poll of the program it redraws what changed, takes the keys the
// terminal sent into the BIOS queue, and acts on the signals that arrived.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

#include "model/machine.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal_device.h"

namespace terminal {

class TerminalHost : public model::MachineHost {
public:
    TerminalHost(TerminalDevice& device, ColourDepth depth);

    // Takes the terminal: raw mode, and the restore that signals rely on.
    void Start();
    // The last frame, then the terminal as it was, with the cursor where the
    // modelled screen has it.
    void Finish(model::Machine& machine);

    void KeyboardPolled(model::Machine& machine, bool waiting) override;

    // How long a status poll with nothing queued waits on the terminal, a
    // read with nothing queued waits at a time, and a held Esc waits for the
    // rest of a sequence.
    static constexpr int IdleWaitMs = 10;
    static constexpr int BlockedWaitMs = 250;
    static constexpr int EscapeWaitMs = 50;
    // Keys beyond this many, not yet taken by the program, are dropped.
    static constexpr std::size_t BacklogLimit = 4096;

private:
    void HandleSignals(model::Machine& machine);
    void Refresh(model::Machine& machine, bool evenWhenTooSmall);
    void ReadInput(model::Machine& machine, int timeoutMs);
    void Handle(model::Machine& machine, const InputEvent& event);
    void MoveBacklogToQueue(model::Machine& machine);
    void Suspend(bool wholeGroup);
    // After a suspend, a resume or a resize: raw mode again and a full redraw.
    void TakeBackTerminal();
    void UpdateSize();

    TerminalDevice& device_;
    Renderer renderer_;
    KeyDecoder decoder_;
    std::deque<KeyCode> backlog_;
    TerminalSize size_;
    bool noticeShown_ = false;
    bool redrawDue_ = true;
    std::uint64_t drawnGeneration_ = 0;
    // Keys went into the BIOS queue since the last wait: the program is
    // reading them and draws next, so the status poll that finds the queue
    // empty must not wait before that frame.
    bool keysGiven_ = false;
    std::chrono::steady_clock::time_point escapeDeadline_{};
};

}  // namespace terminal
