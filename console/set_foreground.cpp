// Replaces the foreground of CurrentAttribute; the background stays. A colour
// of 16 or more means its low four bits with blink.
#include "console/console.h"
#include "console/console_state.h"

void SetForeground(std::uint8_t colour) {
    const std::uint8_t value = (colour & 0xF0) != 0 ? static_cast<std::uint8_t>((colour & 0x0F) | 0x80) : colour;
    CurrentAttribute = static_cast<std::uint8_t>((CurrentAttribute & 0x70) | value);
}
