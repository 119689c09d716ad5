/*
 * Turns colour numbers into names and back through one table whose index is the colour number, so
 * the order of its entries matters.
 */
#include "tools/common/colour_names.h"

#include <array>

namespace art {

namespace {

// In attribute order; the names of the VGA palette.
constexpr std::array<std::string_view, ColourCount> Names = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white",
};

}  // namespace

std::string_view ColourName(int colour) { return Names[static_cast<std::size_t>(colour & 15)]; }

std::optional<int> ColourByName(std::string_view name) {
    for (int colour = 0; colour < ColourCount; ++colour) {
        if (Names[colour] == name) return colour;
    }
    return std::nullopt;
}

std::string AttributeName(std::uint8_t attribute) {
    std::string name(ColourName(attribute & 15));
    name += " on ";
    // Three bits only, so bit 7 is dropped and the background is one of the first eight: 0x9F and
    // 0x1F both give "white on blue".
    name += ColourName((attribute >> 4) & 7);
    return name;
}

}  // namespace art
