// The key bytes the viewer acts on. An extended key's last byte is its scan
// code, which is also the byte of a capital letter: each letter acts as the
// key whose scan code it equals ("K" as Left, "P" as Down).
#pragma once

#include <cstdint>

namespace viewer {

constexpr std::uint8_t EscByte = 0x1B;
constexpr std::uint8_t HomeByte = 0x47;      // Home's scan code (keypad 7 without NumLock), or "G"
constexpr std::uint8_t UpByte = 0x48;        // Up's (keypad 8), or "H"
constexpr std::uint8_t PageUpByte = 0x49;    // PgUp's (keypad 9), or "I"
constexpr std::uint8_t LeftByte = 0x4B;      // Left's (keypad 4), or "K"
constexpr std::uint8_t RightByte = 0x4D;     // Right's (keypad 6), or "M"
constexpr std::uint8_t EndByte = 0x4F;       // End's (keypad 1), or "O"
constexpr std::uint8_t DownByte = 0x50;      // Down's (keypad 2), or "P"
constexpr std::uint8_t PageDownByte = 0x51;  // PgDn's (keypad 3), or "Q"

}  // namespace viewer
