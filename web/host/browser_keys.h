// Browser key events as the PC keyboard gives them: BIOS key codes (scan code
// high byte, character code low byte) with a US layout, NumLock off for the
// keypad's cursor keys, and the keys that stand for Ctrl-Break.
#pragma once

#include <cstdint>
#include <string_view>

namespace web {

// Modifier bits of a key event, as the page passes them.
constexpr int ShiftKey = 1;
constexpr int AltKey = 2;
constexpr int CtrlKey = 4;

struct BrowserKey {
    enum Kind { None, Key, Break } kind = None;
    std::uint16_t keyCode = 0;
    bool operator==(const BrowserKey&) const = default;
};

// key and code are the event's KeyboardEvent.key and KeyboardEvent.code.
// Ctrl+Pause (Ctrl+Break) and Ctrl+C are Ctrl-Break; keys with no BIOS key
// code (modifiers alone, media keys, characters outside ASCII) are None.
BrowserKey TranslateBrowserKey(std::string_view key, std::string_view code, int modifiers);

}  // namespace web
