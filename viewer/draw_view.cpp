// Copies the 80 strip columns from offset on into the colour text buffer,
// all 25 rows, with no comparison and no retrace wait.
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "viewer/viewer.h"

void DrawView(const ViewerConfig& config, std::int16_t offset) {
    const int stripRowBytes = 2 * config.stripWidth;
    for (int row = 0; row < ViewRows; ++row)
        pc::PokeBytes(pc::ColourTextSegment, static_cast<std::uint16_t>(row * ScreenRowBytes),
                      config.strip + row * stripRowBytes + 2 * offset, ScreenRowBytes);
}
