// The fonts the pictures are drawn with: the VGA ROM font built in, or
// console fonts read from their files.
#pragma once

#include <string>
#include <vector>

#include "tools/pictures/psf_reader.h"

namespace art {

// The code page 437 font of Cp437FontFromPsf from PSF files, gzip-compressed
// or not. Throws ArtError when a file cannot be read or is larger than a
// console font can be (as art files: regular files only, the size checked
// before reading), and as Cp437FontFromPsf does.
Cp437Font LoadCp437Font(const std::vector<std::string>& fontFiles);

// The IBM VGA ROM font (font/vga_font.h), 8 x 16 and its own 9 x 16 forms:
// the pictures' default.
const Cp437Font& VgaRomFont();

}  // namespace art
