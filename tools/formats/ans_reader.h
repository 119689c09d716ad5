// .ANS in: the escape sequences that text-mode art editors write, read the
// way DOS's console driver shows them on an 80-column (or SAUCE-width)
// screen that grows downwards as the art needs:
//   SGR (bold as bright, blink as bit 7, reverse, bright 90-97 and 100-107,
//   38 and 48 with 5;N or 2;R;G;B), 24-bit colour (0;R;G;Bt background,
//   1;R;G;Bt foreground), CUP, CUU/CUD/CUF/CUB clamped at the edges, ED
//   (every form clears all that was drawn and homes the cursor), EL, cursor
//   save and restore, iCE colours on and off (?33h, ?33l), the wrap and
//   cursor modes (?7h, ?25h/l) as no-ops, CR, LF, and every other byte as
//   its glyph; 1Ah ends the art. Writing the last column moves the cursor to
//   the next row at once, as DOS does.
// A colour past the 16 is taken as the nearest VGA colour, ANSI music and
// other terminal modes are skipped: each kind said in one line of losses
// with how many, or with ImportOptions::strict refused at the first. The art
// is as tall as its lowest drawn row, and at least as tall as its SAUCE
// record says. A sequence with no text-mode meaning is refused with its byte
// offset and its text.
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

ImportedArt ImportAns(std::string_view file, const std::string& fileName,
                      const ImportOptions& options = {});  // throws ArtError

}  // namespace art
