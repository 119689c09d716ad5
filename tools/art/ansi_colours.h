// ANSI SGR colour numbers put red where the PC puts blue (and cyan where it
// puts brown): the same swap both ways.
#pragma once

namespace art {

constexpr int AnsiColourOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int PcColourOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace art
