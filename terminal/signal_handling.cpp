/*
 * Handles signals in two ways: some restore the terminal inside the handler and are raised again,
 * others only set a flag that TakePendingSignals hands over later in normal code. Install saves
 * each signal's earlier action in one array, which the restoring handler and RemoveSignalHandlers
 * read back, so installing has to come first. SuspendProcess steps around the SIGTSTP handler for
 * as long as the stop lasts.
 */
#include "terminal/signal_handling.h"

#include <unistd.h>

#include <csignal>

#include "terminal/emergency_restore.h"

namespace terminal {

namespace {

// Written by the handler and read by normal code, hence volatile sig_atomic_t, a type a handler
// may store to.
volatile std::sig_atomic_t interruptRaised = 0;
volatile std::sig_atomic_t suspendRaised = 0;
volatile std::sig_atomic_t resumedRaised = 0;
volatile std::sig_atomic_t resizedRaised = 0;

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT};
constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int FlagSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

// Indexed by signal number, so slot 0 stays unused and numbers up to 64 fit.
struct sigaction previous[65];

void RaiseFlag(int signal) {
    switch (signal) {
        case SIGINT: interruptRaised = 1; break;
        case SIGTSTP: suspendRaised = 1; break;
        case SIGCONT: resumedRaised = 1; break;
        case SIGWINCH: resizedRaised = 1; break;
        default: break;
    }
}

// Restores the terminal, then lets the signal do what it did before: the
// earlier handler (a sanitizer's report, say) or the default action, once
// this handler returns and the signal, raised again, is unblocked.
void RestoreAndPassOn(int signal) {
    RestoreTerminalNow();
    ::sigaction(signal, &previous[signal], nullptr);
    ::raise(signal);
}

void Install(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal cuts a wait short
    ::sigaction(signal, &action, &previous[signal]);
}

}  // namespace

void InstallSignalHandlers() {
    for (int signal : EndingSignals) Install(signal, RestoreAndPassOn);
    for (int signal : CrashSignals) Install(signal, RestoreAndPassOn);
    for (int signal : FlagSignals) Install(signal, RaiseFlag);
}

void RemoveSignalHandlers() {
    for (int signal : EndingSignals) ::sigaction(signal, &previous[signal], nullptr);
    for (int signal : CrashSignals) ::sigaction(signal, &previous[signal], nullptr);
    for (int signal : FlagSignals) ::sigaction(signal, &previous[signal], nullptr);
}

// Each flag is cleared before it is reported, so a signal arriving after that is kept for the next
// call. Repeats of one signal between two calls merge into one.
PendingSignals TakePendingSignals() {
    PendingSignals pending;
    if (interruptRaised) { interruptRaised = 0; pending.interrupt = true; }
    if (suspendRaised) { suspendRaised = 0; pending.suspend = true; }
    if (resumedRaised) { resumedRaised = 0; pending.resumed = true; }
    if (resizedRaised) { resizedRaised = 0; pending.resized = true; }
    return pending;
}

void SuspendProcess(bool wholeGroup) {
    // The default action must be in place first: with RaiseFlag still installed, SIGTSTP would
    // only set a flag and nothing would stop.
    struct sigaction stopping {};
    stopping.sa_handler = SIG_DFL;
    sigemptyset(&stopping.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &stopping, &ours);
    if (wholeGroup)
        ::kill(0, SIGTSTP);
    else
        ::raise(SIGTSTP);
    // Here once continued.
    ::sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace terminal
