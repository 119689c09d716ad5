// Browser key events to BIOS key codes: the keys the viewer acts on, the
// keys it must ignore, their Ctrl and Alt forms, and Ctrl-Break.
#include <gtest/gtest.h>

#include "web/host/browser_keys.h"

namespace {

using web::AltKey;
using web::BrowserKey;
using web::CtrlKey;
using web::ShiftKey;

struct Case {
    const char* key;
    const char* code;
    int modifiers;
    BrowserKey expected;
};

constexpr BrowserKey Key(std::uint16_t keyCode) { return {BrowserKey::Key, keyCode}; }
constexpr BrowserKey Break{BrowserKey::Break, 0};
constexpr BrowserKey None{};

const Case Cases[] = {
    // What pans and what leaves.
    {"ArrowLeft", "ArrowLeft", 0, Key(0x4B00)},
    {"ArrowRight", "ArrowRight", 0, Key(0x4D00)},
    {"ArrowLeft", "Numpad4", 0, Key(0x4B00)},  // keypad with NumLock off
    {"ArrowRight", "Numpad6", 0, Key(0x4D00)},
    {"K", "KeyK", ShiftKey, Key(0x254B)},
    {"M", "KeyM", ShiftKey, Key(0x324D)},
    {"k", "KeyK", 0, Key(0x256B)},
    {"m", "KeyM", 0, Key(0x326D)},
    {"Escape", "Escape", 0, Key(0x011B)},
    {"[", "BracketLeft", CtrlKey, Key(0x1A1B)},  // Ctrl+[ is Esc's character
    {"]", "BracketRight", AltKey, Key(0x1B00)},
    // Keys the viewer ignores, with the codes a PC gives them.
    {"4", "Numpad4", 0, Key(0x4B34)},  // keypad with NumLock on
    {"6", "Numpad6", 0, Key(0x4D36)},
    {"4", "Digit4", 0, Key(0x0534)},
    {"ArrowUp", "ArrowUp", 0, Key(0x4800)},
    {"ArrowDown", "ArrowDown", 0, Key(0x5000)},
    {"Home", "Home", 0, Key(0x4700)},
    {"End", "End", 0, Key(0x4F00)},
    {"PageUp", "PageUp", 0, Key(0x4900)},
    {"PageDown", "PageDown", 0, Key(0x5100)},
    {"F1", "F1", 0, Key(0x3B00)},
    {"F12", "F12", 0, Key(0x8600)},
    {"F1", "F1", ShiftKey, Key(0x5400)},
    {"ArrowLeft", "ArrowLeft", CtrlKey, Key(0x7300)},
    {"ArrowRight", "ArrowRight", AltKey, Key(0x9D00)},
    {"a", "KeyA", CtrlKey, Key(0x1E01)},
    {"z", "KeyZ", CtrlKey, Key(0x2C1A)},
    {"x", "KeyX", AltKey, Key(0x2D00)},
    {"X", "KeyX", AltKey | ShiftKey, Key(0x2D00)},
    {"1", "Digit1", AltKey, Key(0x7800)},
    {"2", "Digit2", CtrlKey, Key(0x0300)},  // Ctrl+@: not 0000h, which is Ctrl-Break
    {" ", "Space", 0, Key(0x3920)},
    {"Enter", "Enter", 0, Key(0x1C0D)},
    {"Tab", "Tab", 0, Key(0x0F09)},
    {"Tab", "Tab", ShiftKey, Key(0x0F00)},
    {"Backspace", "Backspace", 0, Key(0x0E08)},
    {"@", "KeyQ", CtrlKey | AltKey, Key(0x0340)},  // AltGr: the character it types
    // Ctrl-Break: Ctrl+Pause (reported as Cancel by some systems) and Ctrl+C.
    {"Pause", "Pause", CtrlKey, Break},
    {"Cancel", "Pause", CtrlKey, Break},
    {"c", "KeyC", CtrlKey, Break},
    {"C", "KeyC", CtrlKey | ShiftKey, Break},
    {"c", "KeyC", 0, Key(0x2E63)},
    {"Pause", "Pause", 0, None},
    // Nothing a PC keyboard gives.
    {"Shift", "ShiftLeft", ShiftKey, None},
    {"Control", "ControlLeft", CtrlKey, None},
    {"é", "Digit2", 0, None},
    {"Unidentified", "", 0, None},
    {"", "", 0, None},
    {"AudioVolumeUp", "AudioVolumeUp", 0, None},
};

TEST(BrowserKeys, GiveThePcKeyCodes) {
    for (const Case& c : Cases) {
        const BrowserKey got = web::TranslateBrowserKey(c.key, c.code, c.modifiers);
        EXPECT_EQ(got.kind, c.expected.kind) << c.key << " " << c.code << " modifiers " << c.modifiers;
        EXPECT_EQ(got.keyCode, c.expected.keyCode)
            << std::hex << c.key << " " << c.code << " modifiers " << c.modifiers;
    }
}

}  // namespace
