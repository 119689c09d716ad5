/*
 * Builds the bytes that load the VGA colours into the terminal's first 16 palette entries and
 * those that undo it. Undoing relies on the terminal's earlier answers, so these must be obtained
 * before the palette is changed.
 */
#include "terminal/output/palette_setting.h"

#include <cstdio>

#include "palette/vga_palette.h"
#include "terminal/sequences.h"

namespace terminal {

namespace {

std::string RgbText(std::uint32_t rgb) {
    char text[24];
    std::snprintf(text, sizeof text, "rgb:%02x/%02x/%02x", palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb));
    return text;
}

}  // namespace

std::string VgaPaletteBytes() {
    std::string pairs;
    for (int entry = 0; entry < 16; ++entry) {
        // ANSI and PC numbering swap red and blue; bit 3, brightness, is kept. Entry 9, bright
        // red, becomes PC colour 12.
        const int pc = (entry & 8) | palette::AnsiOfPc[static_cast<std::size_t>(entry & 7)];
        pairs.append(";")
            .append(std::to_string(entry))
            .append(";")
            .append(RgbText(palette::Vga[static_cast<std::size_t>(pc)]));
    }
    return sequences::SetPalette(pairs);
}

std::string PaletteRestoreBytes(const TerminalAnswers& answers) {
    std::string set, reset;
    for (int entry = 0; entry < 16; ++entry) {
        const auto& value = answers.palette[static_cast<std::size_t>(entry)];
        // Entries the terminal reported get their old value back; the others are reset to its
        // default.
        if (value)
            set.append(";").append(std::to_string(entry)).append(";").append(*value);
        else
            reset.append(sequences::ResetPaletteEntry(entry));
    }
    std::string out;
    if (!set.empty()) out.append(sequences::SetPalette(set));
    return out.append(reset);
}

}  // namespace terminal
