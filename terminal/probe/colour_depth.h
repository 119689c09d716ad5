// How many colours the terminal shows, from what it announces in its
// environment.
#pragma once

namespace terminal {

enum class ColourDepth { Ansi16, Palette256, TrueColour };

// COLORTERM "truecolor" or "24bit": 24-bit colour; else a TERM naming a
// 256-colour terminal ("...256color..."): the 256-colour palette; else the
// 16 ANSI colours. Either argument may be null (variable not set).
ColourDepth DetectColourDepth(const char* colorterm, const char* term);

}  // namespace terminal
