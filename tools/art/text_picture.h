// Cells drawn as a VGA text screen would show them: 8 x 16 pixels a cell,
// the 16 colours of the VGA palette.
#pragma once

#include "tools/art/cell_grid.h"
#include "tools/art/png_file.h"
#include "tools/art/psf_font.h"

namespace art {

// The VGA palette in attribute order; brown is AA5500.
constexpr std::array<std::uint32_t, 16> VgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Bit 7 of an attribute is blink: the picture shows the character as it is
// in the visible half of the blink.
IndexedImage DrawCells(const CellGrid& cells, const Cp437Font& font);

}  // namespace art
