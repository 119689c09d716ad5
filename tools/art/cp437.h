// Code page 437 <-> Unicode, as the characters show on screen.
#pragma once

#include <cstdint>
#include <optional>

namespace art {

char32_t Cp437ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace art
