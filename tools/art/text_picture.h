// Cells drawn as a VGA text screen would show them: 8 x 16 pixels a cell,
// the 16 colours of the VGA palette.
#pragma once

#include "palette/vga_palette.h"
#include "tools/art/cell_grid.h"
#include "tools/art/png_file.h"
#include "tools/art/psf_font.h"

namespace art {

constexpr std::array<std::uint32_t, 16> VgaPalette = palette::Vga;

// Bit 7 of an attribute is blink: the picture shows the character as it is
// in the visible half of the blink.
IndexedImage DrawCells(const CellGrid& cells, const Cp437Font& font);

}  // namespace art
