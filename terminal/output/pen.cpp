/*
 * Splits an attribute byte into a pen and writes the step from one pen to another as a single SGR
 * sequence. The caller keeps track of the current pen; nothing is stored here. Only the fields
 * that differ add parameters, with colours encoded for the given depth.
 */
#include "terminal/output/pen.h"

#include "palette/vga_palette.h"
#include "terminal/output/colour_approximation.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

void AppendColour(std::string& out, int colour, bool foreground, ColourDepth depth) {
    // Tested before any masking, since -1 & 0x0F would pick colour 15.
    if (colour == DefaultColour) {
        out += foreground ? "39" : "49";
        return;
    }
    switch (depth) {
        case ColourDepth::TrueColour: {
            const std::uint32_t rgb = palette::Vga[static_cast<std::size_t>(colour & 0x0F)];
            out += foreground ? "38;2;" : "48;2;";
            AppendNumber(out, palette::Red(rgb));
            out += ';';
            AppendNumber(out, palette::Green(rgb));
            out += ';';
            AppendNumber(out, palette::Blue(rgb));
            break;
        }
        case ColourDepth::Palette256:
            out += foreground ? "38;5;" : "48;5;";
            AppendNumber(out, Nearest256Colour(colour));
            break;
        case ColourDepth::Ansi16: {
            // Bit 3 chooses the bright base; the low three bits go through the table because VGA
            // and ANSI order colours differently.
            const int base = foreground ? (colour >= 8 ? 90 : 30) : (colour >= 8 ? 100 : 40);
            AppendNumber(out, base + palette::AnsiOfPc[static_cast<std::size_t>(colour & 0x07)]);
            break;
        }
    }
}

}  // namespace

Pen PenForAttribute(std::uint8_t attribute, bool blinking) {
    // 0x9E gives foreground 14 on background 9 here, but blinking background 1 below.
    if (!blinking) return {attribute & 0x0F, attribute >> 4, false};
    return {attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
}

void AppendPenChange(std::string& out, const Pen& from, bool fromKnown, const Pen& to, ColourDepth depth) {
    // Past this point the parameters cannot be empty, which a terminal would take as a reset.
    if (fromKnown && from == to) return;
    const Pen reset;
    const Pen& base = fromKnown ? from : reset;
    // After the leading 0, fields are compared with the defaults, so an unknown pen going to Pen{}
    // sends just 0.
    std::string parameters = fromKnown ? "" : "0";
    const auto separate = [&parameters] {
        if (!parameters.empty()) parameters += ';';
    };
    if (to.foreground != base.foreground) {
        separate();
        AppendColour(parameters, to.foreground, true, depth);
    }
    if (to.background != base.background) {
        separate();
        AppendColour(parameters, to.background, false, depth);
    }
    if (to.blink != base.blink) {
        separate();
        parameters += to.blink ? "5" : "25";
    }
    out += sequences::SelectRendition(parameters);
}

}  // namespace terminal
