// strip280: the viewer bound to its own pages and constants.
#pragma once

#include "viewer/viewer_config.h"

extern const viewer::ViewerConfig Strip280Config;

// The program's entry: runs the viewer; never returns.
[[noreturn]] void Strip280Main();
