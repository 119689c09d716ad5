// The signals of a terminal program. Every signal whose default action ends
// the process (SIGTERM, SIGHUP, SIGUSR1, SIGALRM, the real-time signals and
// the rest) and the crash signals restore the terminal in the handler and
// then end the process as that signal does. The others only leave a flag
// for the program's next keyboard poll, and wake a wait on WakeDescriptor:
// SIGINT (Ctrl-Break), SIGTSTP (suspend), SIGCONT (resumed) and SIGWINCH
// (new size). A signal ignored when the program starts stays ignored.
#pragma once

namespace terminal {

struct PendingSignals {
    bool interrupt = false;
    bool suspend = false;
    bool resumed = false;
    bool resized = false;
    bool Any() const { return interrupt || suspend || resumed || resized; }
};

void InstallSignalHandlers();
// Puts back what was installed before InstallSignalHandlers.
void RemoveSignalHandlers();
// The flags raised since the last call, cleared.
PendingSignals TakePendingSignals();
// Readable once a flag signal has arrived since the last TakePendingSignals
// (which empties it); -1 before InstallSignalHandlers.
int WakeDescriptor();

// The signals that end the process by default and that the handlers catch:
// for the tests. Ends with 0.
const int* EndingSignalList();

// Stops the process (with its process group when wholeGroup, as the
// terminal's suspend key does) until it is continued; the caller restores
// the terminal before and takes it back after.
void SuspendProcess(bool wholeGroup);

}  // namespace terminal
