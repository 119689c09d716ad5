// The text console as the viewer uses it: screen services, standard output
// put straight into video memory, the keyboard as a byte stream, Ctrl-Break,
// and the program's one orderly end.
#pragma once

#include "console/ctrl_break.h"
#include "console/keyboard.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text_output.h"
