// The modelled PC's monitor and keyboard in a real terminal: on every
// keyboard poll of the program it redraws what changed, takes the keys the
// terminal sent into the BIOS queue, and acts on the signals that arrived.
// When nothing is queued and nothing is due, the poll blocks until a key, a
// signal or the end of a held Esc's wait.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "model/key_backlog.h"
#include "model/machine.h"
#include "terminal/input/key_decoder.h"
#include "terminal/output/frame.h"
#include "terminal/output/renderer.h"
#include "terminal/probe/fitness.h"
#include "terminal/probe/probe.h"
#include "terminal/run/device.h"
#include "terminal/run/restore.h"

namespace terminal {

class TerminalHost : public model::MachineHost {
public:
    TerminalHost(TerminalDevice& device, ColourChoice colours, const TerminalAnswers& answers = {});

    // Takes the terminal: raw mode, the palette where it is set, a request
    // for 80x25 cells where it is smaller, and the restore that signals rely
    // on. probe: the keys that came with the probe's replies and, without
    // the DA reply, the reader that takes late replies out of the input.
    void Start(ProbeOutcome probe = {});
    // The last frame, then the terminal as it was, with the cursor where the
    // modelled screen has it.
    void Finish(model::Machine& machine);

    void KeyboardPolled(model::Machine& machine, bool waiting) override;

    // How long a held Esc waits for the rest of a sequence.
    static constexpr int EscapeWaitMs = 50;
    // Keys waiting beyond this many, not yet taken by the program: the
    // oldest are dropped, so that the last key typed is the one that counts.
    static constexpr std::size_t BacklogLimit = model::KeyBacklog::Limit;

private:
    void HandleSignals(model::Machine& machine);
    // The frame if it changed; the last one (also on a terminal too small)
    // with the cursor where the modelled one is.
    void Refresh(model::Machine& machine, bool last);
    // After the last frame: when nothing but blanks lies from the cursor to
    // the end of the screen (the exit screen), those cells go back to the
    // terminal's own colours.
    void HandBackBlankRows(const Frame& frame);
    void ReadInput(model::Machine& machine, int timeoutMs);
    // What the terminal sent: late replies taken out, the rest decoded.
    void Feed(model::Machine& machine, const std::uint8_t* bytes, std::size_t count);
    // Decodes the keys held back while the host waited for replies (they
    // came first), then these.
    void Decode(model::Machine& machine, const std::uint8_t* bytes, std::size_t count);
    // Bytes held that may begin a key sequence or a late reply, and when
    // they are settled without more.
    bool InputPending() const;
    std::chrono::steady_clock::time_point InputDeadline() const;
    void Handle(model::Machine& machine, const InputEvent& event);
    void MoveBacklogToQueue(model::Machine& machine);
    void Suspend(bool wholeGroup);
    // Raw mode, the session's settings and palette, the size request where
    // the terminal is too small; a full redraw.
    void TakeTerminal();
    void UpdateSize();
    // Left and right margins on the frame's columns where the terminal has
    // them and is wider than the frame, so that a row's shift leaves the
    // columns beyond alone, and a scrolling region on the frame's rows where
    // it is taller, so that a scroll leaves the rows below alone; neither
    // while it is too small. Each is confirmed by the terminal's report of
    // it before the renderer relies on it, and given back where it is not
    // confirmed or no longer wanted.
    void UpdateMargins();
    // Reads the input until the DA reply that ends the last batch of
    // queries, for at most as long as the probe waits; replies are taken
    // out, keys kept for the next poll. Where the reply does not come, later
    // replies are still taken out of the input for a while.
    void AwaitReplies();
    // What the host has changed in the terminal, for the restore's bytes.
    TerminalChanges Changes() const;
    void UpdateEmergencyBytes();

    TerminalDevice& device_;
    ColourChoice colours_;
    TerminalAnswers answers_;
    Renderer renderer_;
    KeyDecoder decoder_;
    model::KeyBacklog backlog_;
    TerminalSize size_;
    // The size found when the terminal was too small and the size it was
    // asked for: while it has that size, it gets the old one back at the
    // end; whether it grew since (asked again after a suspend).
    TerminalSize sizeBeforeRequest_;
    TerminalSize sizeAsked_;
    bool sizeRequested_ = false;
    bool sizeGranted_ = false;
    bool noticeShown_ = false;
    bool marginsSet_ = false;
    bool regionSet_ = false;
    bool redrawDue_ = true;
    std::uint64_t drawnGeneration_ = 0;
    // Keys went into the BIOS queue since the last wait: the program is
    // reading them and draws next, so the status poll that finds the queue
    // empty must not wait before that frame.
    bool keysGiven_ = false;
    // The screen's generation at the previous poll: a program that changed
    // the screen since is busy, and its status poll does not block.
    std::uint64_t polledGeneration_ = ~0ull;
    std::chrono::steady_clock::time_point escapeDeadline_{};
    // Keys that came with the probe's replies or while the host waited for
    // replies, decoded at the next poll.
    std::string pendingTypedAhead_;
    // The reader of the terminal's replies. Without the DA reply of the last
    // batch of queries: replies that come late are taken out of the input
    // until it comes or lateRepliesEnd_ passes; bytes held as a possible
    // reply are keys once nothing more came by lateHeldDeadline_.
    ProbeReplyReader replies_;
    bool watchingReplies_ = false;
    std::chrono::steady_clock::time_point lateRepliesEnd_{};
    std::chrono::steady_clock::time_point lateHeldDeadline_{};
};

}  // namespace terminal
