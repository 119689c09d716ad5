// dos_screen_check <screenshot.rgb> <cells|-> [<reference.rgb> <hidden-phase.rgb>]
//
// Checks a screenshot of an 80 x 25 text screen (raw 8-bit RGB, 400 rows,
// 640 or 720 pixels wide) against the cells that should be on it (the output
// of dos_expected_screen; - for none): every cell shows only its attribute's
// foreground and background colours (VGA palette), blank characters show no
// foreground, a full block no background. With the project's art tool's
// pictures of the same cells in both halves of the blink (blinking cells
// shown, and in their background), the screenshot must be one of them pixel
// for pixel, to the DAC's precision. The cell under a shown cursor, which
// blinks on its own, is left out.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "palette/vga_palette.h"

namespace {

struct Rgb {
    int r, g, b;
};

constexpr std::array<Rgb, 16> MakePalette() {
    std::array<Rgb, 16> rgbs{};
    for (std::size_t i = 0; i < rgbs.size(); ++i)
        rgbs[i] = {palette::Red(palette::Vga[i]), palette::Green(palette::Vga[i]), palette::Blue(palette::Vga[i])};
    return rgbs;
}

constexpr std::array<Rgb, 16> Palette = MakePalette();

// DOSBox's DAC has 6 bits a channel.
bool Near(Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6; }

constexpr int Columns = 80;
constexpr int Rows = 25;

std::vector<std::uint8_t> ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "dos_screen_check: cannot read %s\n", path);
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Picture {
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 400;
    Rgb At(int x, int y) const {
        const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
        return {rgb[at], rgb[at + 1], rgb[at + 2]};
    }
};

Picture ReadPicture(const char* path) {
    Picture picture;
    picture.rgb = ReadFile(path);
    picture.width = static_cast<int>(picture.rgb.size() / 3 / picture.height);
    if (picture.rgb.size() != 3u * picture.width * picture.height || (picture.width != 640 && picture.width != 720)) {
        std::fprintf(stderr, "dos_screen_check: %s is not a 640 x 400 or 720 x 400 RGB picture\n", path);
        std::exit(2);
    }
    return picture;
}

struct CellPixels {
    int foreground = 0, background = 0, other = 0;
};

CellPixels Count(const Picture& picture, int row, int column, Rgb foreground, Rgb background) {
    const int cellWidth = picture.width / Columns, cellHeight = picture.height / Rows;
    CellPixels count;
    for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y) {
        for (int x = column * cellWidth; x < (column + 1) * cellWidth; ++x) {
            const Rgb pixel = picture.At(x, y);
            if (Near(pixel, background)) {
                ++count.background;  // also when foreground and background are one colour
            } else if (Near(pixel, foreground)) {
                ++count.foreground;
            } else {
                ++count.other;
            }
        }
    }
    return count;
}

bool SamePixels(const Picture& a, const Picture& b, int row, int column) {
    if (a.width != b.width) return false;
    const int cellWidth = a.width / Columns, cellHeight = a.height / Rows;
    for (int y = row * cellHeight; y < (row + 1) * cellHeight; ++y)
        for (int x = column * cellWidth; x < (column + 1) * cellWidth; ++x)
            if (!Near(a.At(x, y), b.At(x, y))) return false;
    return true;
}

bool Blank(std::uint8_t character) { return character == 0x00 || character == 0x20 || character == 0xFF; }

// The cells of `shot` that differ from `reference` in some pixel, the
// cursor's cell left out; the first few are named where `phase` is given.
int CellsUnlike(const Picture& shot, const Picture& reference, int cursorRow, int cursorColumn,
                const char* phase = nullptr) {
    if (shot.width != reference.width) {
        if (phase)
            std::printf("the screenshot is %d pixels wide, the %s picture %d\n", shot.width, phase, reference.width);
        return Rows * Columns;
    }
    int unlike = 0;
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (row == cursorRow && column == cursorColumn) continue;
            if (SamePixels(shot, reference, row, column)) continue;
            if (++unlike <= 5 && phase)
                std::printf("  row %d, column %d differs from the %s picture\n", row, column, phase);
        }
    }
    return unlike;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr,
                     "usage: dos_screen_check <screenshot.rgb> <cells|-> [<reference.rgb> <hidden-phase.rgb>]\n");
        return 2;
    }
    const Picture shot = ReadPicture(argv[1]);
    const bool haveCells = std::string(argv[2]) != "-";
    const std::vector<std::uint8_t> cells = haveCells ? ReadFile(argv[2]) : std::vector<std::uint8_t>(4003, 0);
    if (cells.size() != 4003) {
        std::fprintf(stderr, "dos_screen_check: %s is not a screen of cells\n", argv[2]);
        return 2;
    }
    const bool cursorShown = cells[4000] != 0;
    const int cursorRow = cursorShown ? cells[4001] : -1, cursorColumn = cursorShown ? cells[4002] : -1;

    int wrong = 0;
    for (int row = 0; row < Rows && haveCells; ++row) {
        for (int column = 0; column < Columns; ++column) {
            if (row == cursorRow && column == cursorColumn) continue;
            const std::uint8_t character = cells[2 * (row * Columns + column)];
            const std::uint8_t attribute = cells[2 * (row * Columns + column) + 1];
            const Rgb foreground = Palette[attribute & 0x0F], background = Palette[(attribute >> 4) & 0x07];
            const bool blinks = (attribute & 0x80) != 0;
            const CellPixels seen = Count(shot, row, column, foreground, background);
            const bool sameColour = Near(foreground, background);

            std::string fault;
            if (seen.other != 0) {
                fault = "colours not of its attribute";
            } else if (!sameColour && Blank(character) && seen.foreground != 0) {
                fault = "foreground in a blank cell";
            } else if (!sameColour && character == 0xDB && !blinks && seen.background != 0) {
                fault = "background in a full block";
            } else if (!sameColour && !Blank(character) && !blinks && seen.foreground == 0) {
                fault = "no glyph";
            }
            if (fault.empty()) continue;
            if (++wrong <= 10)
                std::printf("row %d, column %d (character %02X, attribute %02X): %s\n", row, column, character,
                            attribute, fault.c_str());
        }
    }
    if (haveCells) std::printf("%d of %d cells differ from the expected cells\n", wrong, Rows * Columns);
    if (argc == 5) {
        // Blinking cells are in one half of the blink or the other, all together.
        const Picture visiblePhase = ReadPicture(argv[3]), hiddenPhase = ReadPicture(argv[4]);
        const int visible = CellsUnlike(shot, visiblePhase, cursorRow, cursorColumn);
        const int hidden = visible == 0 ? 0 : CellsUnlike(shot, hiddenPhase, cursorRow, cursorColumn);
        if (visible == 0 || hidden == 0) {
            std::printf("pixel for pixel the art tool's picture (%s half of the blink)\n",
                        visible == 0 ? "the visible" : "the hidden");
        } else {
            CellsUnlike(shot, visiblePhase, cursorRow, cursorColumn, "visible-phase");
            CellsUnlike(shot, hiddenPhase, cursorRow, cursorColumn, "hidden-phase");
            std::printf("%d cells unlike the art tool's picture (%d unlike its hidden phase)\n", visible, hidden);
            wrong += visible;
        }
    }
    return wrong == 0 ? 0 : 1;
}
