// What the terminal gets back at each way out: the orderly end, a suspend and
// an ending signal. The host says what it changed; these say the bytes that
// undo it, which the emergency restore holds ready for a signal and the
// orderly end writes itself.
#pragma once

#include <string>
#include <string_view>

#include "terminal/probe/probe.h"
#include "terminal/run/device.h"

namespace terminal {

// What the host has changed in the terminal beyond its settings.
struct TerminalChanges {
    // The palette was set to the VGA colours: the entries read go back.
    bool paletteSet = false;
    const TerminalAnswers* answers = nullptr;
    // The left and right margins are on the frame's columns, and the state of
    // the margin mode the terminal reported before (1: set already).
    bool marginsSet = false;
    int leftRightMarginMode = 0;
    // The scrolling region is on the frame's rows.
    bool regionSet = false;
};

// What gives the margins back: the left and right ones with their mode
// reset where it was, full-width margins where it was set already; the top
// and bottom ones as the whole screen's region. The cursor is saved and put
// back around those that move it home; empty while none are set.
std::string MarginRestoreBytes(const TerminalChanges& changes);

// What every way out writes after resetting the screen: the palette put back
// where it was set. The window size goes back separately, only while the
// terminal still has the size asked for.
std::string PutBackBytes(const TerminalChanges& changes);

// The bytes that reset the screen's state in an emergency: CAN ends an
// escape sequence that an interrupted write left open; then the
// synchronized update ends so that the terminal shows what it has, the
// margins bytes give back the terminal's margins where the host set them
// (before the line end, which they would confine or scroll), and the
// cursor goes below the 80x25 screen, where the shell's next words belong.
std::string EmergencyResetBytes(std::string_view margins = {});

// The bytes an orderly exit writes after the last frame: colours reset,
// wrapping on, cursor shown.
std::string OrderlyResetBytes();

// What a signal or a suspend writes: the emergency reset with the margins
// given back, then what is put back.
std::string EmergencyRestoreBytes(const TerminalChanges& changes);

// What the orderly end writes after the last frame (the margins given back
// before it): the reset, then what is put back.
std::string OrderlyRestoreBytes(const TerminalChanges& changes);

// The request that gives the terminal the size it had before the host asked
// for a larger one.
std::string SizeRestoreBytes(TerminalSize before);

}  // namespace terminal
