/*
 * Judges the terminal from its environment and its probe answers. TextProblem returns the first
 * check that fails as a message, or nothing. The colour functions work apart from it: a parsed
 * override goes into ChooseColours, which without one weighs the answers against COLORTERM and
 * TERM.
 */
#include "terminal/probe/fitness.h"

#include <string_view>

namespace terminal {

namespace {

// A value from the environment as it may be shown: at most 40 characters,
// each one that is not printable ASCII a "?".
std::string Shown(const std::string& value) {
    std::string shown;
    // The cut counts bytes and each byte outside ASCII is replaced by itself, so a two-byte
    // character becomes two question marks.
    for (char c : value.substr(0, 40)) shown += c >= 0x20 && c < 0x7F ? c : '?';
    return shown;
}

}  // namespace

bool DumbTerminal(const char* term) {
    const std::string_view name = term != nullptr ? term : "";
    return name.empty() || name == "dumb";
}

std::optional<std::string> TextProblem(const char* term, const TerminalAnswers& answers, CursorAddressing addressing) {
    const std::string name = Shown(term != nullptr ? term : "");
    if (DumbTerminal(term))
        return "the terminal (" +
               (term == nullptr ? std::string("TERM is not set")
                : name.empty()  ? "TERM is empty"
                                : "TERM=" + name) +
               ") cannot move its cursor; a full-screen terminal is needed: run it in one such as xterm, with TERM "
               "set to its name";
    // Either proof is enough: a device attributes reply lets an unknown TERM through, and a
    // terminfo entry that can move the cursor excuses silence.
    if (!answers.deviceAttributes && addressing != CursorAddressing::Yes)
        return "the terminal TERM=" + name +
               (addressing == CursorAddressing::UnknownTerminal ? " is not known here" : " cannot move its cursor") +
               " and did not answer; a full-screen terminal is needed: set TERM to the terminal's name (for example "
               "TERM=xterm-256color)";
    // A width that was not measured is no problem; 2 means the two bytes were drawn as separate
    // characters.
    if (answers.testCharacterWidth && *answers.testCharacterWidth != 1)
        return "the terminal shows another character encoding, not UTF-8 (a two-byte character took " +
               std::to_string(*answers.testCharacterWidth) +
               " columns); the terminal itself must be started in a UTF-8 locale (for example LANG=C.UTF-8 xterm) or "
               "switched to UTF-8: a UTF-8 locale for this program alone does not change what the terminal shows";
    return std::nullopt;
}

std::optional<ColourDepth> ParseColourOverride(const std::string& value) {
    if (value == "24bit" || value == "truecolor") return ColourDepth::TrueColour;
    if (value == "256") return ColourDepth::Palette256;
    if (value == "16") return ColourDepth::Ansi16;
    return std::nullopt;
}

std::string ColourOverrideProblem(const std::string& value) {
    return "STRIP_COLOUR=" + Shown(value) +
           " is not a colour depth; use STRIP_COLOUR=24bit (or truecolor), 256 or 16, or leave it unset";
}

ColourChoice ChooseColours(std::optional<ColourDepth> override, const char* colorterm, const char* term,
                           const TerminalAnswers& answers) {
    // One entry without an answer makes this false, and the palette is then left alone on every
    // path below.
    const bool paletteSettable = answers.PaletteRead();
    if (override) return {*override, *override == ColourDepth::Ansi16 && paletteSettable};
    if (answers.directColour) return {ColourDepth::TrueColour, false};
    const ColourDepth announced = DetectColourDepth(colorterm, term);
    if (announced == ColourDepth::TrueColour) return {announced, false};
    // Comes before TERM's 256 colours: with TERM=xterm-256color and all sixteen entries read, the
    // result is Ansi16 with the palette set.
    if (paletteSettable) return {ColourDepth::Ansi16, true};
    return {announced, false};
}

}  // namespace terminal
