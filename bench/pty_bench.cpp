// The programs as a user's terminal sees them, through a pseudo-terminal:
// time from start to the first frame, CPU used in 5 s of idling, latency
// from a key's last byte to the end of the frame it causes (median and
// worst), and peak memory. Usage: pty_bench [program...] (default: both).
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* FrameEnd = "\x1b[?2026l";  // every frame ends its synchronized update

struct Child {
    pid_t pid = -1;
    int master = -1;
    std::string pending;  // output read but not yet matched
};

Child Start(const char* path) {
    Child child;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (child.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Reads until the output holds another frame end; false after timeoutMs.
bool WaitForFrame(Child& child, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t end = child.pending.find(FrameEnd);
        if (end != std::string::npos) {
            child.pending.erase(0, end + std::char_traits<char>::length(FrameEnd));
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd readable{child.master, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(left)) <= 0) continue;
        char buffer[65536];
        const ssize_t count = read(child.master, buffer, sizeof buffer);
        if (count <= 0) return false;
        child.pending.append(buffer, static_cast<std::size_t>(count));
    }
}

// Throws away output for the given time (the terminal "shows" it); once
// the child has closed its terminal, just lets the time pass.
void Drain(Child& child, int milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{child.master, POLLIN, 0};
        if (poll(&readable, 1, static_cast<int>(std::max<long long>(left, 1))) > 0) {
            char buffer[65536];
            if (read(child.master, buffer, sizeof buffer) <= 0) {
                std::this_thread::sleep_until(deadline);
                break;
            }
        }
    }
    child.pending.clear();
}

double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14 || index == 15) ticks += std::stol(field);  // utime, stime
        if (index == 15) break;
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void Measure(const char* path) {
    const auto started = Clock::now();
    Child child = Start(path);
    if (!WaitForFrame(child, 5000)) {
        std::printf("%s: no first frame\n", path);
        return;
    }
    const double firstFrameMs = Milliseconds(Clock::now() - started);

    Drain(child, 300);
    const double cpuBefore = CpuSeconds(child.pid);
    Drain(child, 5000);
    const double idleCpuPercent = (CpuSeconds(child.pid) - cpuBefore) / 5.0 * 100.0;

    std::vector<double> latencies;
    for (int press = 0; press < 200; ++press) {
        const char* key = press % 2 == 0 ? "\x1b[C" : "\x1b[D";
        const auto sent = Clock::now();
        if (write(child.master, key, 3) != 3) break;
        if (!WaitForFrame(child, 1000)) {
            std::printf("%s: no frame for key %d\n", path, press);
            break;
        }
        latencies.push_back(Milliseconds(Clock::now() - sent));
        Drain(child, 5);  // a pause between presses, as a typist makes
    }
    std::sort(latencies.begin(), latencies.end());

    if (write(child.master, "\x1b", 1) != 1) std::perror("write");
    int status = 0;
    rusage usage{};
    pid_t ended = 0;
    for (int tries = 0; tries < 300 && (ended = wait4(child.pid, &status, WNOHANG, &usage)) == 0; ++tries)
        Drain(child, 10);
    if (ended != child.pid) {
        std::printf("%s: did not end after Esc (%s)\n", path, ended < 0 ? std::strerror(errno) : "still running");
        kill(child.pid, SIGKILL);
        wait4(child.pid, &status, 0, &usage);
    }
    close(child.master);

    std::printf("%s\n", path);
    std::printf("  start to first frame   %8.2f ms\n", firstFrameMs);
    std::printf("  CPU in 5 s idle        %8.3f %% of a core   (goal: under 1 %%)\n", idleCpuPercent);
    if (!latencies.empty())
        std::printf("  key to frame, %zu keys  median %.3f ms, worst %.3f ms   (goal: within 1 ms)\n", latencies.size(),
                    latencies[latencies.size() / 2], latencies.back());
    std::printf("  peak memory            %8ld KiB\n", usage.ru_maxrss);
    std::printf("  exit status            %8d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc > 1) {
        for (int arg = 1; arg < argc; ++arg) Measure(argv[arg]);
    } else {
        Measure(STRIP280_PATH);
        Measure(STRIP240_PATH);
    }
    return 0;
}
