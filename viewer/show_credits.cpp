// The exit screen: cursor back, screen cleared, the credit line in dark grey
// on the first row, the cursor at the start of the second.
#include "console/console.h"
#include "viewer/viewer.h"

void ShowCredits(const ViewerConfig& config) {
    ShowCursor();
    ClearScreen();
    SetForeground(ExitColour);
    WriteText(config.creditLine);
    WriteLineEnd();
}
