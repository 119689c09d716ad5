// strip240: the viewer bound to its own pages and constants.
#pragma once

#include "viewer/viewer_config.h"

extern const viewer::ViewerConfig Strip240Config;

// The program's entry: runs the viewer; never returns.
[[noreturn]] void Strip240Main();
