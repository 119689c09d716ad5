/*
 * Polls the keyboard, turns the last waiting byte into a clamped column offset and recopies the
 * whole view from the strip, which BuildStrip must have filled before.
 */
#include "viewer/scroll_loop.h"

#include "console/keyboard.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "viewer/key_bytes.h"

namespace viewer {

void ScrollLoop(const ViewerConfig& config) {
    std::int16_t viewOffset = 0;
    std::uint8_t lastKey = 0;
    DrawView(config, viewOffset);
    while (lastKey != EscByte) {
        while (!console::KeyAvailable()) {
        }
        while (console::KeyAvailable()) lastKey = console::NextKeyByte();

        if (lastKey == LeftByte) {
            viewOffset = static_cast<std::int16_t>(viewOffset - config.panStep);
        } else if (lastKey == RightByte) {
            viewOffset = static_cast<std::int16_t>(viewOffset + config.panStep);
        } else {
            // Esc comes here too: nothing is redrawn, and the loop condition then ends the loop.
            continue;
        }
        // Keeps all 80 columns inside the strip: with a step of 8 and a maximum of 80, moving
        // right from 76 gives 84, cut to 80.
        if (viewOffset < 0) {
            viewOffset = 0;
        } else if (viewOffset > config.maxViewOffset) {
            viewOffset = config.maxViewOffset;
        }
        DrawView(config, viewOffset);
    }
}

void DrawView(const ViewerConfig& config, std::int16_t offset) {
    const int stripRowBytes = 2 * config.stripWidth;
    for (int row = 0; row < ViewRows; ++row)
        pc::PokeBytes(pc::ColourTextSegment, static_cast<std::uint16_t>(row * ScreenRowBytes),
                      config.strip + row * stripRowBytes + 2 * offset, ScreenRowBytes);
}

}  // namespace viewer
