// The terminal's current colours and blink (its "pen") and the SGR sequence
// that changes them, at the terminal's colour depth.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/probe/colour_depth.h"

namespace terminal {

constexpr int DefaultColour = -1;  // the terminal's own foreground or background

struct Pen {
    int foreground = DefaultColour;  // VGA colour 0-15, or DefaultColour
    int background = DefaultColour;  // VGA colour 0-7 (0-15 with blink off), or DefaultColour
    bool blink = false;
    bool operator==(const Pen&) const = default;
};

// The pen that draws a cell with this attribute byte: bit 7 blinks while the
// adapter blinks, and is the background's intensity while blink is off.
Pen PenForAttribute(std::uint8_t attribute, bool blinking = true);

// Appends to out the shortest SGR sequence we use that turns the pen from
// into to; nothing when they are equal. fromKnown false: the terminal's pen
// is not known, so the sequence starts from a reset.
void AppendPenChange(std::string& out, const Pen& from, bool fromKnown, const Pen& to, ColourDepth depth);

}  // namespace terminal
