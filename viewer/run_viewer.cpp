/*
 * Runs the stages in order, saving the break vector before anything else.
 */
#include "console/console.h"
#include "viewer/viewer.h"

void RunViewer(const ViewerConfig& config) {
    SaveBreakVector();
    ConsoleInit();
    BuildStrip(config);
    ScrollLoop(config);
    ShowCredits(config);
    EndProgram(0);
}
