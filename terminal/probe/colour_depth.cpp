/*
 * Takes the colour depth from an exact COLORTERM word first, then from a substring of TERM.
 */
#include "terminal/probe/colour_depth.h"

#include <string_view>

namespace terminal {

ColourDepth DetectColourDepth(const char* colorterm, const char* term) {
    // A string_view cannot be built from a null pointer, so unset becomes empty.
    const std::string_view announced = colorterm != nullptr ? colorterm : "";
    if (announced == "truecolor" || announced == "24bit") return ColourDepth::TrueColour;
    const std::string_view name = term != nullptr ? term : "";
    if (name.find("256color") != std::string_view::npos) return ColourDepth::Palette256;
    return ColourDepth::Ansi16;
}

}  // namespace terminal
