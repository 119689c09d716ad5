// The strip viewer: program flow, strip composition, scroll loop and drawing.
#pragma once

#include <cstdint>

#include "viewer/end_program.h"
#include "viewer/viewer_config.h"

// The whole life of a viewer program; ends in EndProgram and never returns.
[[noreturn]] void RunViewer(const ViewerConfig& config);

constexpr std::uint16_t HiddenCursorShape = 0x2607;
constexpr std::uint16_t ShownCursorShape = 0x0506;
constexpr std::uint8_t ExitColour = 8;  // dark grey

void HideCursor();
void ShowCursor();
void BuildStrip(const ViewerConfig& config);
void ScrollLoop(const ViewerConfig& config);
void DrawView(const ViewerConfig& config, std::int16_t offset);
void ShowCredits(const ViewerConfig& config);
