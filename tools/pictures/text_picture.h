// Cells drawn as a VGA text screen would show them: 8 (or 9) x 16 pixels a
// cell, the 16 colours of the VGA palette.
#pragma once

#include <string>

#include "palette/vga_palette.h"
#include "tools/common/cell_grid.h"
#include "tools/pictures/png_writer.h"
#include "tools/pictures/psf_reader.h"

namespace art {

constexpr std::array<std::uint32_t, 16> VgaPalette = palette::Vga;

struct PictureOptions {
    // The VGA's nine-dot characters, the font's nine-dot glyphs: a ninth
    // column of pixels, the eighth repeated for the line-drawing characters
    // C0h-DFh, background for the rest.
    bool nineDots = false;
    // The 720 x 400 (or 640 x 400) screen as a 4:3 monitor shows it: the
    // picture 1.35 (or 1.2) times as tall, each line repeated in turn.
    bool aspect = false;
    // Bit 7 of an attribute as a bright background; without it, blink, and
    // the picture shows the visible half of the blink...
    bool iceColours = false;
    // ... or, with this, the hidden half: blinking cells in their background.
    bool blinkHidden = false;
};

// Refuses empty art and a picture larger than MaxPicturePixels with an
// ArtError naming `name`, before anything is drawn.
IndexedImage DrawCells(const CellGrid& cells, const Cp437Font& font, const PictureOptions& options = {},
                       const std::string& name = "art");

}  // namespace art
