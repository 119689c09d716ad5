#include "viewer/scroll_loop.h"

#include "console/keyboard.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"

namespace viewer {

namespace {

constexpr std::uint8_t EscByte = 0x1B;
constexpr std::uint8_t LeftByte = 0x4B;   // Left's scan code, or "K"
constexpr std::uint8_t RightByte = 0x4D;  // Right's scan code, or "M"

}  // namespace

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
            continue;
        }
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
