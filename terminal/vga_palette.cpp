/*
 * Gives the RGB values of the 16 VGA colours and maps each to an xterm 256-colour entry or an ANSI
 * number. The nearest entries are found by a full search on the first call and then read from a
 * table. VGA indices are masked, so higher attribute bits are ignored.
 */
#include "terminal/vga_palette.h"

#include "palette/vga_palette.h"

namespace terminal {

namespace {

constexpr std::uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb a, Rgb b) {
    const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
    return red * red + green * green + blue * blue;
}

}  // namespace

Rgb VgaColour(int index) {
    const std::uint32_t rgb = palette::Vga[static_cast<std::size_t>(index & 0x0F)];
    return {palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb)};
}

Rgb Xterm256Colour(int entry) {
    if (entry >= 232) {
        const auto grey = static_cast<std::uint8_t>(8 + 10 * (entry - 232));
        return {grey, grey, grey};
    }
    const int cube = entry - 16;
    // Entry 130 is cube 114: levels 3, 1 and 0, so 175, 95, 0.
    return {CubeLevels[cube / 36], CubeLevels[cube / 6 % 6], CubeLevels[cube % 6]};
}

namespace {

int SearchNearest256Colour(int index) {
    const Rgb wanted = VgaColour(index);
    int best = 16;
    // The strict comparison keeps the lowest entry on a tie.
    for (int entry = 17; entry < 256; ++entry)
        if (DistanceSquared(Xterm256Colour(entry), wanted) < DistanceSquared(Xterm256Colour(best), wanted))
            best = entry;
    return best;
}

struct Nearest256Table {
    int entries[16];
    Nearest256Table() {
        for (int index = 0; index < 16; ++index) entries[index] = SearchNearest256Colour(index);
    }
};

}  // namespace

int Nearest256Colour(int index) {
    static const Nearest256Table table;
    return table.entries[index & 0x0F];
}

int AnsiColourNumber(int index) {
    const int low = index & 0x07;
    // Swaps bits 0 and 2 and keeps bit 1: 1 becomes 4, and 6 becomes 3.
    return ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
}

}  // namespace terminal
