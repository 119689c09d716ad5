// The 16 text-mode colours of a VGA adapter in its default palette, as
// 0xRRGGBB in attribute order (bits 0-3 foreground, bits 4-6 background).
// Colour 6 is brown, AA5500. One table for the terminal, the picture tool
// and the tests.
#pragma once

#include <array>
#include <cstdint>

namespace palette {

inline constexpr std::array<std::uint32_t, 16> Vga = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI colour numbers (SGR 30-37) put red where the PC puts blue and cyan
// where it puts brown: the ANSI number of each PC colour's low three bits.
// The swap is its own inverse, so the same table maps ANSI numbers back.
inline constexpr std::array<int, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t Red(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 16); }
constexpr std::uint8_t Green(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb >> 8); }
constexpr std::uint8_t Blue(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb); }

}  // namespace palette
