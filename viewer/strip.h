// The strip: the pages joined side by side.
#pragma once

#include "viewer/viewer_config.h"

namespace viewer {

// Clears the screen, hides the cursor, copies each page record's cells into
// its working page and joins them into config.strip: each page gives the
// left part of every row that its column count asks for. The records' header
// words are not read: every record is an 80 x 25 page.
void BuildStrip(const ViewerConfig& config);

}  // namespace viewer
