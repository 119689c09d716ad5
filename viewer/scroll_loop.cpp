// Shows the left end of the strip and pans it with the arrow keys until Esc.
// Of all the key bytes waiting at once only the last counts.
#include "console/console.h"
#include "viewer/viewer.h"

namespace {

constexpr std::uint8_t EscByte = 0x1B;
constexpr std::uint8_t LeftByte = 0x4B;   // Left's scan code, or "K"
constexpr std::uint8_t RightByte = 0x4D;  // Right's scan code, or "M"

std::int16_t ViewOffset;
std::uint8_t LastKey;

}  // namespace

void ScrollLoop(const ViewerConfig& config) {
    ViewOffset = 0;
    LastKey = 0;
    DrawView(config, ViewOffset);
    while (LastKey != EscByte) {
        while (!KeyAvailable()) {
        }
        while (KeyAvailable()) LastKey = NextKeyByte();

        if (LastKey == LeftByte) {
            ViewOffset = static_cast<std::int16_t>(ViewOffset - config.panStep);
        } else if (LastKey == RightByte) {
            ViewOffset = static_cast<std::int16_t>(ViewOffset + config.panStep);
        } else {
            continue;
        }
        if (ViewOffset < 0) {
            ViewOffset = 0;
        } else if (ViewOffset > config.maxViewOffset) {
            ViewOffset = config.maxViewOffset;
        }
        DrawView(config, ViewOffset);
    }
}
