// The two fixed cursor shapes of the viewer.
#include "console/console.h"
#include "viewer/viewer.h"

void HideCursor() { SetCursorShape(HiddenCursorShape); }

void ShowCursor() { SetCursorShape(ShownCursorShape); }
