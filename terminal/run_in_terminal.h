// The whole life of a viewer program in a terminal: the modelled PC runs the
// program with the controlling terminal as its monitor and keyboard.
#pragma once

namespace terminal {

// Runs program (a DOS program's entry) and returns its exit code. Without a
// controlling terminal it writes one line to standard error and returns 1.
int RunInTerminal(const char* programName, void (*program)());

}  // namespace terminal
