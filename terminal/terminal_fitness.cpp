/*
 * Judges from TERM and the probe's answers whether the terminal can be used at all, and which
 * colour depth to draw with. TextProblem returns the message for the first obstacle it finds, or
 * nothing. A colour override is parsed first, and text that ParseColourOverride does not know gets
 * its message from ColourOverrideProblem.
 */
#include "terminal/terminal_fitness.h"

#include <string_view>

namespace terminal {

bool DumbTerminal(const char* term) {
    const std::string_view name = term != nullptr ? term : "";
    return name.empty() || name == "dumb";
}

std::optional<std::string> TextProblem(const char* term, const TerminalAnswers& answers, CursorAddressing addressing) {
    const std::string name = term != nullptr ? term : "";
    if (DumbTerminal(term))
        return "the terminal (TERM=" + (name.empty() ? std::string("unset") : name) +
               ") cannot move its cursor; a full-screen terminal is needed: run it in one such as xterm, with TERM "
               "set to its name";
    // A device attributes reply outweighs TERM: a terminal that answered passes even when its name
    // is unknown.
    if (!answers.deviceAttributes && addressing != CursorAddressing::Yes)
        return "the terminal TERM=" + name +
               (addressing == CursorAddressing::UnknownTerminal ? " is not known here" : " cannot move its cursor") +
               " and did not answer; a full-screen terminal is needed: set TERM to the terminal's name (for example "
               "TERM=xterm-256color)";
    // In UTF-8 the two test bytes are one character in one column; a single-byte character set
    // shows two. A width that was never measured is not held against the terminal.
    if (answers.testCharacterWidth && *answers.testCharacterWidth != 1)
        return "the terminal is not in UTF-8 (a two-byte character took " +
               std::to_string(*answers.testCharacterWidth) +
               " columns); a UTF-8 terminal is needed: start it in a UTF-8 locale (for example LANG=C.UTF-8) or set "
               "its character encoding to UTF-8";
    return std::nullopt;
}

std::optional<ColourDepth> ParseColourOverride(const std::string& value) {
    if (value == "24bit") return ColourDepth::TrueColour;
    if (value == "256") return ColourDepth::Palette256;
    if (value == "16") return ColourDepth::Ansi16;
    return std::nullopt;
}

std::string ColourOverrideProblem(const std::string& value) {
    std::string shown;
    for (char c : value.substr(0, 40)) shown += c >= 0x20 && c < 0x7F ? c : '?';
    return "STRIP_COLOUR=" + shown + " is not a colour depth; use STRIP_COLOUR=24bit, 256 or 16, or leave it unset";
}

// The order is the rule: override, direct colour seen by the probe, 24-bit colour announced by the
// environment, then 16 colours if the whole palette was read. So a terminal announcing 256 colours
// still gets Ansi16 when all 16 entries came back.
ColourChoice ChooseColours(std::optional<ColourDepth> override, const char* colorterm, const char* term,
                           const TerminalAnswers& answers) {
    const bool paletteSettable = answers.PaletteRead();
    if (override) return {*override, *override == ColourDepth::Ansi16 && paletteSettable};
    if (answers.directColour) return {ColourDepth::TrueColour, false};
    const ColourDepth announced = DetectColourDepth(colorterm, term);
    if (announced == ColourDepth::TrueColour) return {announced, false};
    if (paletteSettable) return {ColourDepth::Ansi16, true};
    return {announced, false};
}

}  // namespace terminal
