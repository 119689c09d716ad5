// The strip viewer's program flow: start-up, the strip, the scroll loop, the
// exit screen and the end.
#pragma once

#include <cstdint>

#include "viewer/viewer_config.h"

namespace viewer {

constexpr std::uint16_t HiddenCursorShape = 0x2607;
constexpr std::uint16_t ShownCursorShape = 0x0506;
constexpr std::uint8_t ExitColour = 8;  // dark grey

// The whole life of a viewer program; ends in EndProgram and never returns.
[[noreturn]] void RunViewer(const ViewerConfig& config);

void HideCursor();
void ShowCursor();
// The exit screen: cursor back, screen cleared, the credit line in dark grey
// on the first row, the cursor at the start of the second.
void ShowCredits(const ViewerConfig& config);

}  // namespace viewer
