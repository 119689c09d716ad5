// The sixteen text-mode colours by name, and an attribute as "white on blue".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace art {

constexpr int ColourCount = 16;
constexpr std::uint8_t BlinkBit = 0x80;

std::string_view ColourName(int colour);                 // 0-15
std::optional<int> ColourByName(std::string_view name);  // exact name
std::string AttributeName(std::uint8_t attribute);       // "<fg> on <bg>", bit 7 clear

}  // namespace art
