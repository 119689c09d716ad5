/*
 * Turns one browser key event into a BIOS key code, a break or nothing, keeping no state between
 * events. TranslateBrowserKey tries the break keys first, then the named keys, then Esc, Enter,
 * Tab and Backspace, and hands a single printable ASCII character to CharacterKey. That function
 * picks the Ctrl, Alt, keypad or plain code from the modifiers and the physical key.
 */
#include "web/host/browser_keys.h"

#include "model/pc_key_codes.h"

namespace web {

namespace {

using model::NamedKey;

struct Named {
    std::string_view key;
    NamedKey named;
};

// clang-format off
constexpr Named NamedKeys[] = {
    {"ArrowUp", NamedKey::Up},      {"ArrowDown", NamedKey::Down},   {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right}, {"Home", NamedKey::Home},        {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp},    {"PageDown", NamedKey::PageDown}, {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete},    {"F1", NamedKey::F1},            {"F2", NamedKey::F2},
    {"F3", NamedKey::F3},            {"F4", NamedKey::F4},            {"F5", NamedKey::F5},
    {"F6", NamedKey::F6},            {"F7", NamedKey::F7},            {"F8", NamedKey::F8},
    {"F9", NamedKey::F9},            {"F10", NamedKey::F10},          {"F11", NamedKey::F11},
    {"F12", NamedKey::F12},
};
// clang-format on

// Scan codes of the keypad's keys, for the digits they type with NumLock on.
struct KeypadKey {
    std::string_view code;
    std::uint8_t scan;
};

// clang-format off
constexpr KeypadKey KeypadKeys[] = {
    {"Numpad7", 0x47}, {"Numpad8", 0x48}, {"Numpad9", 0x49}, {"Numpad4", 0x4B}, {"Numpad5", 0x4C},
    {"Numpad6", 0x4D}, {"Numpad1", 0x4F}, {"Numpad2", 0x50}, {"Numpad3", 0x51}, {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53},
};
// clang-format on

int TerminalModifiers(int modifiers) {
    return ((modifiers & ShiftKey) ? model::ShiftModifier : 0) | ((modifiers & AltKey) ? model::AltModifier : 0) |
           ((modifiers & CtrlKey) ? model::CtrlModifier : 0);
}

// A combination for which the model has no code becomes an event of kind None, so callers can pass
// on a lookup's result unchecked.
BrowserKey Give(model::KeyCode code) {
    if (code == model::NoKey) return {};
    return {BrowserKey::Key, code};
}

// The control character that Ctrl gives with a character key, or -1.
int ControlCharacter(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    switch (c) {
        // On a US layout each pair shares one key, so Ctrl gives the same character with or
        // without Shift: Ctrl+6 and Ctrl+^ are both 0x1E.
        case '@':
        case '2': return 0x00;
        case '[': return 0x1B;
        case '\\': return 0x1C;
        case ']': return 0x1D;
        case '^':
        case '6': return 0x1E;
        case '_':
        case '-': return 0x1F;
        default: return -1;
    }
}

BrowserKey CharacterKey(char c, std::string_view code, int modifiers) {
    const bool ctrl = (modifiers & CtrlKey) != 0, alt = (modifiers & AltKey) != 0;
    // Ctrl with Alt is AltGr on many layouts: the character it typed.
    if (ctrl && !alt) {
        // Must come before the control character lookup, which would turn the letter into the
        // plain character 0x03.
        if (c == 'c' || c == 'C') return {BrowserKey::Break, 0};
        const int control = ControlCharacter(c);
        if (control < 0) return {};
        // Ctrl+[ is the Esc character on the [ key.
        if (control == 0x1B) return {BrowserKey::Key, 0x1A1B};
        return Give(model::CharacterKeyCode(static_cast<std::uint8_t>(control)));
    }
    // Capitals are lowered first, so Alt+A gives the same code with Shift or CapsLock as without.
    if (alt && !ctrl)
        return Give(model::AltKeyCode(static_cast<std::uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c)));
    // The character alone cannot tell a keypad digit from one in the top row, so the physical key
    // decides: "7" from Numpad7 becomes 0x4737. With NumLock off the event's key is a name such as
    // "Home", which the named keys have caught before.
    for (const KeypadKey& keypad : KeypadKeys) {
        if (code == keypad.code)
            return {BrowserKey::Key, static_cast<std::uint16_t>(keypad.scan << 8 | static_cast<std::uint8_t>(c))};
    }
    return Give(model::CharacterKeyCode(static_cast<std::uint8_t>(c)));
}

}  // namespace

BrowserKey TranslateBrowserKey(std::string_view key, std::string_view code, int modifiers) {
    const bool ctrl = (modifiers & CtrlKey) != 0, alt = (modifiers & AltKey) != 0;
    // Needs Ctrl: Pause alone matches nothing below and ends as None.
    if (ctrl && (code == "Pause" || key == "Pause" || key == "Cancel")) return {BrowserKey::Break, 0};
    for (const Named& named : NamedKeys) {
        if (key == named.key) return Give(model::NamedKeyCode(named.named, TerminalModifiers(modifiers)));
    }
    if (key == "Escape") return {BrowserKey::Key, model::EscKey};
    if (key == "Enter") {
        // Alt is tested before Ctrl here and for Backspace, so with both held the Alt code wins.
        if (alt) return Give(model::AltKeyCode(0x0D));
        return {BrowserKey::Key, ctrl ? std::uint16_t{0x1C0A} : model::EnterKey};
    }
    if (key == "Tab") {
        if (alt) return Give(model::AltKeyCode(0x09));
        return {BrowserKey::Key, (modifiers & ShiftKey) ? model::ShiftTabKey : model::TabKey};
    }
    if (key == "Backspace") {
        if (alt) return Give(model::AltKeyCode(0x08));
        return {BrowserKey::Key, ctrl ? std::uint16_t{0x0E7F} : model::BackspaceKey};
    }
    // Leaves out names without an entry, such as "Shift", and characters that take several bytes
    // in UTF-8.
    if (key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F) return CharacterKey(key[0], code, modifiers);
    return {};
}

}  // namespace web
