// Code page 437 <-> Unicode, as the characters show on screen: one table for
// the terminal and the art tools alike.
#pragma once

#include <cstdint>
#include <optional>

namespace codepage {

char32_t Cp437ToUnicode(std::uint8_t byte);
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

}  // namespace codepage
