// What a terminal too small for the 80x25 screen shows instead: a short
// notice, centred, of the size it needs and the size it has.
#pragma once

#include <string>

#include "terminal/output/frame.h"
#include "terminal/run/device.h"

namespace terminal {

constexpr TerminalSize NeededSize{FrameColumns, FrameRows};

bool TooSmall(TerminalSize size);

// The bytes that clear the terminal and show the notice centred on it, as
// many lines as it has rows, each cut to its width: "Terminal too small"
// and, below it, "needs 80x25, has 60x20", how to get the size, and "Esc
// leaves". How: "resize the window, or: printf '\033[8;25;80t'" (the
// request, where the terminal allows it); on xterm, whose default ignores
// the request, the xterm command line that gives the size or allows it.
std::string SizeNoticeBytes(TerminalSize size, bool xterm = false);

}  // namespace terminal
