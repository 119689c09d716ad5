/*
 * Decodes terminal input as a small state machine over held_. Feed adds one byte at a time and
 * lets DecodeOne take whole items from the front; the first byte chooses between control events,
 * escape sequences, UTF-8 and plain characters. Each decoder returns how many bytes it used, or 0
 * to wait for more, and bytes left over are decoded afresh. When the caller's wait runs out,
 * Expire settles what is still held.
 */
#include "terminal/input/key_decoder.h"

#include <algorithm>

#include "codepage/cp437_glyphs.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

namespace sq = sequences;
constexpr std::uint8_t Esc = sq::Esc;

// Drops NoKey, so callers can pass the result of a failed lookup straight in.
void AddKey(std::vector<InputEvent>& events, KeyCode code) {
    if (code != NoKey) events.push_back({InputEvent::Key, code});
}

// Parameters of a control sequence: numbers separated by ";", empty ones 0.
struct Parameters {
    int values[4] = {0, 0, 0, 0};
    int count = 0;
    bool valid = true;
};

// No bytes give count 0; otherwise there is one more parameter than there are semicolons. "1;5"
// gives 1 and 5, and ";5" gives 0 and 5.
Parameters ParseParameters(const std::uint8_t* begin, const std::uint8_t* end) {
    Parameters parameters;
    if (begin == end) return parameters;
    parameters.count = 1;
    for (const std::uint8_t* at = begin; at != end; ++at) {
        if (*at == ';') {
            // A fifth parameter makes the whole list invalid rather than being cut off.
            if (parameters.count == 4) return {{}, 0, false};
            ++parameters.count;
        } else if (*at >= '0' && *at <= '9') {
            int& value = parameters.values[parameters.count - 1];
            // Capping at 9999 keeps a long run of digits from overflowing the int.
            value = std::min(value * 10 + (*at - '0'), 9999);
        } else {
            parameters.valid = false;  // private markers, sub-parameters: not keys
        }
    }
    return parameters;
}

// The modifier bits of a parameter such as the 5 of "CSI 1;5C".
int Modifiers(const Parameters& parameters, int index) {
    if (parameters.count <= index || parameters.values[index] < 2) return 0;
    // The parameter is one more than the sum of the modifier bits, so 5 gives 4 and 6 gives 5.
    // Bits beyond the three named here are dropped.
    return (parameters.values[index] - 1) & (ShiftModifier | AltModifier | CtrlModifier);
}

// Serves both CSI and SS3 sequences. The key is set only when the result is true, so callers must
// test that first.
bool NamedByLetter(std::uint8_t final, NamedKey& key) {
    switch (final) {
        case 'A': key = NamedKey::Up; return true;
        case 'B': key = NamedKey::Down; return true;
        case 'C': key = NamedKey::Right; return true;
        case 'D': key = NamedKey::Left; return true;
        case 'H': key = NamedKey::Home; return true;
        case 'F': key = NamedKey::End; return true;
        case 'P': key = NamedKey::F1; return true;
        case 'Q': key = NamedKey::F2; return true;
        case 'R': key = NamedKey::F3; return true;
        case 'S': key = NamedKey::F4; return true;
        default: return false;
    }
}

// The number of a "CSI n ~" key (vt220 style).
bool NamedByNumber(int number, NamedKey& key) {
    // Home and End each have two numbers because terminals differ. Gaps such as 16 and 22 name no
    // key.
    switch (number) {
        case 1:
        case 7: key = NamedKey::Home; return true;
        case 2: key = NamedKey::Insert; return true;
        case 3: key = NamedKey::Delete; return true;
        case 4:
        case 8: key = NamedKey::End; return true;
        case 5: key = NamedKey::PageUp; return true;
        case 6: key = NamedKey::PageDown; return true;
        case 11: key = NamedKey::F1; return true;
        case 12: key = NamedKey::F2; return true;
        case 13: key = NamedKey::F3; return true;
        case 14: key = NamedKey::F4; return true;
        case 15: key = NamedKey::F5; return true;
        case 17: key = NamedKey::F6; return true;
        case 18: key = NamedKey::F7; return true;
        case 19: key = NamedKey::F8; return true;
        case 20: key = NamedKey::F9; return true;
        case 21: key = NamedKey::F10; return true;
        case 23: key = NamedKey::F11; return true;
        case 24: key = NamedKey::F12; return true;
        default: return false;
    }
}

// Keypad keys in application keypad mode ("SS3 p" to "SS3 y" and the rest).
KeyCode KeypadKey(std::uint8_t final) {
    // The letters run parallel to the digits: 'r' is two past 'p' and gives '2'.
    if (final >= 'p' && final <= 'y') return CharacterKeyCode(static_cast<std::uint8_t>('0' + final - 'p'));
    switch (final) {
        case 'M': return EnterKey;
        // Scan code in the high byte, character in the low byte: 37h is the keypad's own star key
        // and 2Ah is '*'. This keeps the key distinct from a star typed on the main keys.
        case 'j': return 0x372A;  // keypad *
        case 'k': return 0x4E2B;  // keypad +
        case 'm': return 0x4A2D;  // keypad -
        case 'n': return CharacterKeyCode('.');
        case 'o': return CharacterKeyCode('/');
        default: return NoKey;
    }
}

}  // namespace

void KeyDecoder::Feed(const std::uint8_t* bytes, std::size_t count, std::vector<InputEvent>& events) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = bytes[i];
        if (skippingSequence_) {
            if (byte >= 0x20 && byte <= 0x7E) {
                // Bytes 20h to 3Fh are still parameters or intermediates; one from 40h to 7Eh is
                // the final byte and ends the skipping, itself included.
                skippingSequence_ = byte < 0x40;
                continue;
            }
            // A control or non-ASCII byte cannot belong to the sequence, so skipping stops and the
            // byte is decoded as new input.
            skippingSequence_ = false;
        }
        held_.push_back(byte);
        // One new byte can complete more than one item: a broken sequence is dropped up to the
        // byte that broke it, and that byte then gets its own turn.
        while (!held_.empty()) {
            const std::size_t taken = DecodeOne(events);
            if (taken == 0) break;
            held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(taken));
        }
        // Checked after decoding, so a sequence completed by its 32nd byte still counts.
        if (held_.size() >= LongestKeySequence) {
            held_.clear();
            skippingSequence_ = true;
        }
    }
}

void KeyDecoder::Expire(std::vector<InputEvent>& events) {
    if (held_.empty()) return;
    if (held_[0] == Esc) {
        if (held_.size() == 1) AddKey(events, EscKey);
        // These two bytes could have opened a CSI or SS3 sequence, so DecodeEscape could not
        // report them as Alt with a key until the wait ran out.
        if (held_.size() == 2 && (held_[1] == sq::CsiIntroducer || held_[1] == sq::Ss3Introducer))
            AddKey(events, AltKeyCode(held_[1]));
    }
    held_.clear();
}

std::size_t KeyDecoder::DecodeOne(std::vector<InputEvent>& events) const {
    // Feed calls this only while held_ has bytes.
    const std::uint8_t first = held_[0];
    // Control characters are tested before ordinary keys. A disabled one is -1, which no byte
    // equals, so that byte goes on to be decoded as a key.
    if (first == controls_.interrupt) {
        events.push_back({InputEvent::Break});
        return 1;
    }
    if (first == controls_.suspend) {
        events.push_back({InputEvent::Suspend});
        return 1;
    }
    if (first == Esc) return DecodeEscape(events);
    if (first >= 0x80) return DecodeUtf8(events);
    AddKey(events, CharacterKeyCode(first));
    return 1;
}

std::size_t KeyDecoder::DecodeEscape(std::vector<InputEvent>& events) const {
    if (held_.size() < 2) return 0;
    const std::uint8_t second = held_[1];
    if (second == sq::CsiIntroducer) return DecodeControlSequence(events);
    if (second == sq::Ss3Introducer) return DecodeSingleShift(events);
    // Esc followed by an interrupt or suspend character must not become an Alt key: Esc is
    // reported alone and the control byte stays held, so the next DecodeOne call turns it into its
    // event.
    const KeyCode alt = second == controls_.interrupt || second == controls_.suspend ? NoKey : AltKeyCode(second);
    if (alt != NoKey) {
        AddKey(events, alt);
        return 2;
    }
    // Esc before anything else is the Esc key; the next byte stands alone.
    AddKey(events, EscKey);
    return 1;
}

std::size_t KeyDecoder::DecodeControlSequence(std::vector<InputEvent>& events) const {
    // The Linux console's F1-F5: "CSI [ A" to "CSI [ E".
    if (held_.size() >= 3 && held_[2] == sq::LinuxFunctionKeyMark) {
        // The letter that names the key has not arrived yet.
        if (held_.size() < 4) return 0;
        if (held_[3] < 0x40 || held_[3] > 0x7E) return 3;  // broken off: the byte starts afresh
        // 'C' is two past 'A' and gives F3, which relies on F1 to F5 being consecutive in
        // NamedKey. Other letters are taken without giving a key.
        if (held_[3] >= 'A' && held_[3] <= 'E')
            AddKey(events, NamedKeyCode(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + held_[3] - 'A'), 0));
        return 4;
    }
    std::size_t at = 2;
    while (at < held_.size() && held_[at] >= 0x30 && held_[at] <= 0x3F) ++at;  // parameters
    const std::size_t parametersEnd = at;
    while (at < held_.size() && held_[at] >= 0x20 && held_[at] <= 0x2F) ++at;  // intermediates
    // Every byte so far fits, but the final byte is still to come.
    if (at == held_.size()) return 0;
    const std::uint8_t final = held_[at];
    if (final < 0x40 || final > 0x7E) return at;  // broken off: drop it, the byte starts afresh
    const bool plain = parametersEnd == at;       // no intermediates
    const Parameters parameters = ParseParameters(held_.data() + 2, held_.data() + parametersEnd);
    // A complete sequence that is no key is taken whole, so that its tail is not read as typed
    // text.
    if (!plain || !parameters.valid) return at + 1;

    NamedKey key;
    if (final == sq::NumberedKeyFinal) {
        // "CSI 3;5~" gives Delete with modifier bits 4. A missing second parameter means no
        // modifiers.
        if (NamedByNumber(parameters.values[0], key)) AddKey(events, NamedKeyCode(key, Modifiers(parameters, 1)));
    } else if (final == sq::BackTabFinal) {
        AddKey(events, ShiftTabKey);
    } else if (NamedByLetter(final, key)) {
        AddKey(events, NamedKeyCode(key, Modifiers(parameters, 1)));
    }
    return at + 1;
}

std::size_t KeyDecoder::DecodeSingleShift(std::vector<InputEvent>& events) const {
    // Only digits and semicolons may stand before the final byte here; anything else below 40h
    // breaks the sequence off.
    std::size_t at = 2;
    while (at < held_.size() && ((held_[at] >= '0' && held_[at] <= '9') || held_[at] == ';')) ++at;
    if (at == held_.size()) return 0;
    const std::uint8_t final = held_[at];
    if (final < 0x40 || final > 0x7E) return at;  // broken off: the byte starts afresh
    const Parameters parameters = ParseParameters(held_.data() + 2, held_.data() + at);
    // "SS3 5P" and "SS3 1;5P": the modifier is the last parameter.
    const int modifiers = parameters.count == 0 ? 0 : Modifiers(parameters, parameters.count - 1);
    NamedKey key;
    // Names are tried first; keypad finals count only when no parameters came before them.
    if (NamedByLetter(final, key))
        AddKey(events, NamedKeyCode(key, modifiers));
    else if (at == 2)
        AddKey(events, KeypadKey(final));
    return at + 1;
}

std::size_t KeyDecoder::DecodeUtf8(std::vector<InputEvent>& events) const {
    const std::uint8_t lead = held_[0];
    std::size_t length = 0;
    char32_t codePoint = 0;
    // C0h and C1h could only start overlong forms, and leads above F4h would pass the last Unicode
    // code point, so both fall to the final branch and are dropped.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 1;  // not a lead byte
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (at == held_.size()) return 0;
        // The byte that broke the character stays held, since it may start a key of its own.
        if ((held_[at] & 0xC0) != 0x80) return at;  // broken character: drop what came of it
        // C3h A9h gives 3 << 6 | 29h = E9h, the letter é, which is 82h in code page 437.
        codePoint = (codePoint << 6) | (held_[at] & 0x3F);
    }
    // A character of code page 437 comes as the BIOS gives one typed on the
    // keypad with Alt: scan code 0.
    const int byte = codepage::Cp437FromCodePoint(codePoint);
    // A result below 80h gives no key, but the character's bytes are still taken.
    if (byte >= 0x80) AddKey(events, static_cast<KeyCode>(byte));
    return length;
}

}  // namespace terminal
