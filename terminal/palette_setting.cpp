/*
 * Builds the escape strings that load the VGA colours into palette entries 0-15 and that later put
 * back the values the probe read, or reset an entry that has none.
 */
#include "terminal/palette_setting.h"

#include <cstdio>

#include "palette/vga_palette.h"

namespace terminal {

namespace {

std::string Spec(std::uint32_t rgb) {
    char text[24];
    std::snprintf(text, sizeof text, "rgb:%02x/%02x/%02x", palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb));
    return text;
}

}  // namespace

std::string VgaPaletteBytes() {
    std::string out = "\x1b]4";
    for (int entry = 0; entry < 16; ++entry) {
        // Bit 3 passes through and only the low three bits are mapped: entry 9 becomes 8 |
        // AnsiOfPc[1].
        const int pc = (entry & 8) | palette::AnsiOfPc[static_cast<std::size_t>(entry & 7)];
        out += ";" + std::to_string(entry) + ";" + Spec(palette::Vga[static_cast<std::size_t>(pc)]);
    }
    return out + "\x1b\\";
}

std::string PaletteRestoreBytes(const TerminalAnswers& answers) {
    std::string set, reset;
    for (int entry = 0; entry < 16; ++entry) {
        const auto& value = answers.palette[static_cast<std::size_t>(entry)];
        if (value)
            set += ";" + std::to_string(entry) + ";" + *value;
        else
            reset += "\x1b]104;" + std::to_string(entry) + "\x1b\\";
    }
    // With no value read, the set sequence is left out rather than sent without pairs.
    return (set.empty() ? std::string() : "\x1b]4" + set + "\x1b\\") + reset;
}

}  // namespace terminal
