// The art files that editors and viewers open, told apart by their names:
// .BIN, .ANS and .XB (any case). A name with none of these (standard input,
// "-") is told by its contents: an XBin header, else a SAUCE record's data
// type, else .ANS.
#pragma once

#include <string>
#include <string_view>

#include "tools/common/cell_grid.h"

namespace art {

enum class ArtFormat { Bin, Ans, XBin };

// The format a name ends in, or ArtError naming the endings the tools know.
ArtFormat FormatOfName(const std::string& name);

// The lines the reader says (notes, losses) come with the art; --width
// (options.width) is said as not taken for any but a .BIN file.
ImportedArt ImportArtFile(std::string_view bytes, const std::string& name,
                          const ImportOptions& options = {});  // throws ArtError

// Standard output ("-") takes .ANS, the form a terminal shows.
std::string ExportArtFile(const CellGrid& cells, const ArtInfo& info, const std::string& name);  // throws ArtError

}  // namespace art
