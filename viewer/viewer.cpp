#include "viewer/viewer.h"

#include "console/console.h"
#include "viewer/scroll_loop.h"
#include "viewer/strip.h"

namespace viewer {

void RunViewer(const ViewerConfig& config) {
    console::SaveBreakVector();
    console::ConsoleInit();
    // Art with bright backgrounds: attribute bit 7 is background intensity
    // for the run; EndProgram turns blink back on.
    if (config.iceColours) console::SetBlinking(false);
    BuildStrip(config);
    ScrollLoop(config);
    ShowCredits(config);
    console::EndProgram(0);
}

void HideCursor() { console::SetCursorShape(HiddenCursorShape); }

void ShowCursor() { console::SetCursorShape(ShownCursorShape); }

void ShowCredits(const ViewerConfig& config) {
    ShowCursor();
    console::ClearScreen();
    console::SetForeground(ExitColour);
    console::WriteText(config.creditLine);
    console::WriteLineEnd();
}

}  // namespace viewer
