// The interactive loop: an 80-column view of the strip, panned with the
// arrow keys until Esc.
#pragma once

#include <cstdint>

#include "viewer/viewer_config.h"

namespace viewer {

// Shows the left end of the strip and pans it until Esc. Of all the key
// bytes waiting at once only the last counts.
void ScrollLoop(const ViewerConfig& config);
// Copies the 80 strip columns from offset on into the colour text buffer,
// all 25 rows, with no comparison and no retrace wait.
void DrawView(const ViewerConfig& config, std::int16_t offset);

}  // namespace viewer
