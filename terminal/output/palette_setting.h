// The OSC 4 strings that set a terminal's palette entries 0-15 to the VGA
// colours (so that the 16 ANSI colours show them exactly) and that put the
// entries back as they were read.
#pragma once

#include <string>

#include "terminal/probe/probe.h"

namespace terminal {

// Entry n (ANSI order) gets the VGA colour that SGR 30+n and 90+n stand for.
std::string VgaPaletteBytes();

// The entries read put back with their values; an entry not read is reset
// to the terminal's default (OSC 104).
std::string PaletteRestoreBytes(const TerminalAnswers& answers);

}  // namespace terminal
