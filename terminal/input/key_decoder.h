// Turns the bytes a terminal sends into BIOS key codes: escape sequences of
// the cursor keys (both cursor-key modes), the editing and function keys with
// their modifiers, Alt as an Esc prefix, control characters, printable ASCII
// and UTF-8 text in code page 437. A sequence split across reads is still one
// key; a lone Esc is held until the caller's wait shows that nothing follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/pc_key_codes.h"

namespace terminal {

// The PC's key codes, as the decoder gives them.
using model::AltKeyCode;
using model::AltModifier;
using model::BackspaceKey;
using model::CharacterKeyCode;
using model::CtrlModifier;
using model::EnterKey;
using model::EscKey;
using model::KeyCode;
using model::NamedKey;
using model::NamedKeyCode;
using model::NoKey;
using model::ShiftModifier;
using model::ShiftTabKey;
using model::TabKey;

// No key sequence is longer; a longer one is skipped as garbage.
constexpr std::size_t LongestKeySequence = 32;

struct InputEvent {
    enum Kind { Key, Break, Suspend } kind;
    KeyCode keyCode = NoKey;  // for Key
    bool operator==(const InputEvent&) const = default;
};

// The terminal's own interrupt and suspend characters (c_cc[VINTR] and
// c_cc[VSUSP]), read as bytes while its signals are off; -1 when disabled.
struct ControlCharacters {
    int interrupt = 0x03;
    int suspend = 0x1A;
};

class KeyDecoder {
public:
    explicit KeyDecoder(ControlCharacters controls = {}) : controls_(controls) {}

    // Decodes bytes; complete keys and events are appended to events in order.
    void Feed(const std::uint8_t* bytes, std::size_t count, std::vector<InputEvent>& events);

    // True while bytes are held that may start a longer sequence.
    bool Pending() const { return !held_.empty(); }

    // Nothing followed in time: a held Esc is the Esc key, Esc with "[" or "O"
    // is Alt with that key, and an unfinished sequence or character is dropped.
    void Expire(std::vector<InputEvent>& events);

private:
    // Decodes from the start of held_; returns the bytes taken, or 0 when more
    // bytes are needed to decide.
    std::size_t DecodeOne(std::vector<InputEvent>& events) const;
    std::size_t DecodeEscape(std::vector<InputEvent>& events) const;
    std::size_t DecodeControlSequence(std::vector<InputEvent>& events) const;
    std::size_t DecodeSingleShift(std::vector<InputEvent>& events) const;
    std::size_t DecodeUtf8(std::vector<InputEvent>& events) const;

    ControlCharacters controls_;
    std::vector<std::uint8_t> held_;
    // After an overlong sequence was dropped, the rest of it is skipped up to
    // and with its final byte.
    bool skippingSequence_ = false;
};

}  // namespace terminal
