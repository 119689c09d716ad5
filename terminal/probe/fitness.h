// What the host makes of the terminal's answers and environment: whether it
// can show the screen at all (UTF-8, a cursor that moves), at which colour
// depth, and whether its palette is set to the VGA colours for the run.
#pragma once

#include <optional>
#include <string>

#include "terminal/probe/colour_depth.h"
#include "terminal/probe/probe.h"
#include "terminal/probe/terminfo_entry.h"

namespace terminal {

// TERM unset, empty or "dumb": the terminal cannot move its cursor, and no
// query is sent to it.
bool DumbTerminal(const char* term);

// Nothing when the terminal can show the screen; else the one line to give
// on standard error (after "program: "), naming what is needed and how to
// get it, TERM in it shown as printable ASCII. addressing: what terminfo
// says of TERM (looked at only when the terminal did not answer).
std::optional<std::string> TextProblem(const char* term, const TerminalAnswers& answers, CursorAddressing addressing);

struct ColourChoice {
    ColourDepth depth = ColourDepth::Ansi16;
    // Set palette entries 0-15 to the VGA colours for the run, and put the
    // values read back at the end.
    bool setPalette = false;
    bool operator==(const ColourChoice&) const = default;
};

// "24bit" (or "truecolor", the word COLORTERM uses), "256" or "16";
// anything else is refused.
std::optional<ColourDepth> ParseColourOverride(const std::string& value);
// The line for a STRIP_COLOUR value that is none of those.
std::string ColourOverrideProblem(const std::string& value);

// override (STRIP_COLOUR, parsed) wins; then 24-bit where the terminal
// showed it (its answers) or announces it (COLORTERM); then the 16 colours
// with the palette set where the palette was read, which shows the VGA
// colours exactly; then TERM's 256 colours, else 16.
ColourChoice ChooseColours(std::optional<ColourDepth> override, const char* colorterm, const char* term,
                           const TerminalAnswers& answers);

}  // namespace terminal
