/*
 * Maps the 16 VGA colours to fixed xterm palette entries by trying each entry from 16 to 255 and
 * keeping the closest in RGB. The results are kept in a table, so later lookups only index it.
 */
#include "terminal/output/colour_approximation.h"

#include "palette/vga_palette.h"

namespace terminal {

namespace {

constexpr std::uint32_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

int DistanceSquared(std::uint32_t a, std::uint32_t b) {
    const int red = palette::Red(a) - palette::Red(b), green = palette::Green(a) - palette::Green(b),
              blue = palette::Blue(a) - palette::Blue(b);
    return red * red + green * green + blue * blue;
}

int SearchNearest256Colour(int index) {
    const std::uint32_t wanted = palette::Vga[static_cast<std::size_t>(index & 0x0F)];
    int best = 16;
    // Strictly less, so the lowest entry wins a tie.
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

std::uint32_t Xterm256Colour(int entry) {
    if (entry >= 232) {
        // The grey ramp runs from 8 at entry 232 to 238 at entry 255.
        const auto grey = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
        return grey << 16 | grey << 8 | grey;
    }
    // Base-6 digits: entry 208 gives 192, digits 5, 2, 0, hence FF8700h.
    const int cube = entry - 16;
    return CubeLevels[cube / 36] << 16 | CubeLevels[cube / 6 % 6] << 8 | CubeLevels[cube % 6];
}

int Nearest256Colour(int index) {
    // Built on the first call only.
    static const Nearest256Table table;
    return table.entries[index & 0x0F];
}

}  // namespace terminal
