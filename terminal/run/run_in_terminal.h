// The whole life of a viewer program in a terminal: the modelled PC runs the
// program with the controlling terminal as its monitor and keyboard.
#pragma once

namespace terminal {

// Runs program (a DOS program's entry) and returns its exit code. First the
// terminal is asked what it can do; without a controlling terminal, on one
// that cannot show the screen (not UTF-8, no cursor addressing) and with a
// STRIP_COLOUR that is not a colour depth, it writes one line to standard
// error, draws nothing and returns 1.
int RunInTerminal(const char* programName, void (*program)());

}  // namespace terminal
