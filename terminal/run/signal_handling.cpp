#include "terminal/run/signal_handling.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "terminal/run/emergency_restore.h"

namespace terminal {

namespace {

volatile std::sig_atomic_t interruptRaised = 0;
volatile std::sig_atomic_t suspendRaised = 0;
volatile std::sig_atomic_t resumedRaised = 0;
volatile std::sig_atomic_t resizedRaised = 0;

// Whether a handler raised the flag since the last look; lowers it.
bool TakeFlag(volatile std::sig_atomic_t& flag) {
    if (!flag) return false;
    flag = 0;
    return true;
}

// A pipe the flag handlers write a byte to, so that a wait that has not yet
// begun when the signal comes still returns at once.
int wakePipe[2] = {-1, -1};

// Every signal whose default action ends the process, but SIGINT (Ctrl-Break)
// and SIGKILL; the real-time ones are added at run time.
constexpr int FixedEndingSignals[] = {
    SIGTERM,   SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGSEGV,   SIGBUS, SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,
};
constexpr int FlagSignals[] = {SIGINT, SIGTSTP, SIGCONT, SIGWINCH};

constexpr int SignalSlots = 65;
struct sigaction previous[SignalSlots];
bool installed[SignalSlots];
int endingSignals[SignalSlots + 1];

void BuildEndingList() {
    int count = 0;
    for (int signal : FixedEndingSignals) endingSignals[count++] = signal;
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < SignalSlots; ++signal) endingSignals[count++] = signal;
    endingSignals[count] = 0;
}

void RaiseFlag(int signal) {
    const int savedErrno = errno;
    switch (signal) {
        case SIGINT: interruptRaised = 1; break;
        case SIGTSTP: suspendRaised = 1; break;
        case SIGCONT: resumedRaised = 1; break;
        case SIGWINCH: resizedRaised = 1; break;
        default: break;
    }
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        ssize_t ignored = ::write(wakePipe[1], &byte, 1);  // a full pipe wakes already
        (void)ignored;
    }
    errno = savedErrno;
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
    if (signal <= 0 || signal >= SignalSlots) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal cuts a wait short
    if (::sigaction(signal, nullptr, &previous[signal]) != 0) return;
    // Ignored by whoever started the program (nohup, say): it stays so.
    if (previous[signal].sa_handler == SIG_IGN && handler == RestoreAndPassOn) return;
    installed[signal] = ::sigaction(signal, &action, nullptr) == 0;
}

void OpenWakePipe() {
    if (wakePipe[0] >= 0) return;
    if (::pipe(wakePipe) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    for (int fd : wakePipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

}  // namespace

void InstallSignalHandlers() {
    OpenWakePipe();
    BuildEndingList();
    for (const int* signal = endingSignals; *signal != 0; ++signal) Install(*signal, RestoreAndPassOn);
    for (int signal : FlagSignals) Install(signal, RaiseFlag);
}

void RemoveSignalHandlers() {
    for (int signal = 1; signal < SignalSlots; ++signal)
        if (installed[signal]) {
            ::sigaction(signal, &previous[signal], nullptr);
            installed[signal] = false;
        }
}

PendingSignals TakePendingSignals() {
    if (wakePipe[0] >= 0) {
        char bytes[64];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
    }
    PendingSignals pending;
    pending.interrupt = TakeFlag(interruptRaised);
    pending.suspend = TakeFlag(suspendRaised);
    pending.resumed = TakeFlag(resumedRaised);
    pending.resized = TakeFlag(resizedRaised);
    return pending;
}

int WakeDescriptor() { return wakePipe[0]; }

const int* EndingSignalList() {
    if (endingSignals[0] == 0) BuildEndingList();
    return endingSignals;
}

void SuspendProcess(bool wholeGroup) {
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
