// BIOS key codes (scan code high byte, character code low byte) of the keys
// a terminal can send, as a PC keyboard with a US layout gives them.
#pragma once

#include <cstdint>

namespace model {

using KeyCode = std::uint16_t;
constexpr KeyCode NoKey = 0xFFFF;  // a byte or sequence that is no key

constexpr KeyCode EscKey = 0x011B;
constexpr KeyCode EnterKey = 0x1C0D;
constexpr KeyCode BackspaceKey = 0x0E08;
constexpr KeyCode TabKey = 0x0F09;
constexpr KeyCode ShiftTabKey = 0x0F00;

// Keys with no character: the cursor block and the function keys.
// clang-format off
enum class NamedKey { Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
                      F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };
// clang-format on

// Modifier bits as terminals encode them (their parameter less one).
constexpr int ShiftModifier = 1;
constexpr int AltModifier = 2;
constexpr int CtrlModifier = 4;

// The key code of a named key with modifiers; Alt wins over Ctrl, and Ctrl
// over Shift, where the BIOS has no code for the combination.
KeyCode NamedKeyCode(NamedKey key, int modifiers);

// A byte from the terminal that stands alone: a printable ASCII character or
// a control character (Ctrl combinations, Enter, Tab, Backspace). Esc is not
// one of them.
KeyCode CharacterKeyCode(std::uint8_t byte);

// Alt with a printable ASCII character or with Backspace, Enter or Tab.
KeyCode AltKeyCode(std::uint8_t byte);

}  // namespace model
