// The signals of a terminal program. Those that end the process (SIGTERM,
// SIGHUP, SIGQUIT) and the crash signals restore the terminal in the handler
// and then end the process as that signal does. The others only leave a
// flag for the program's next keyboard poll: SIGINT (Ctrl-Break), SIGTSTP
// (suspend), SIGCONT (resumed) and SIGWINCH (new size).
#pragma once

namespace terminal {

struct PendingSignals {
    bool interrupt = false;
    bool suspend = false;
    bool resumed = false;
    bool resized = false;
};

void InstallSignalHandlers();
// Puts back what was installed before InstallSignalHandlers.
void RemoveSignalHandlers();
// The flags raised since the last call, cleared.
PendingSignals TakePendingSignals();

// Stops the process (with its process group when wholeGroup, as the
// terminal's suspend key does) until it is continued; the caller restores
// the terminal before and takes it back after.
void SuspendProcess(bool wholeGroup);

}  // namespace terminal
