// What a terminal too small for the 80x25 screen shows instead: a short
// notice, centred, of the size it needs and the size it has.
#pragma once

#include <string>

#include "terminal/frame.h"
#include "terminal/terminal_device.h"

namespace terminal {

constexpr TerminalSize NeededSize{FrameColumns, FrameRows};

bool TooSmall(TerminalSize size);

// The bytes that clear the terminal and show the notice centred on it, each
// line cut to the terminal's width: "Terminal too small" and, below it,
// "needs 80x25, has 60x20", and how to get the size: "resize the window,
// or: printf '\033[8;25;80t'" (the request, where the terminal allows it).
std::string SizeNoticeBytes(TerminalSize size);

}  // namespace terminal
