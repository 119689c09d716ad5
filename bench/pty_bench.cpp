// The programs as a user's terminal sees them, through a pseudo-terminal
// whose other side this program plays, answering the start-up probe:
// time from start to the first frame with a terminal that answers every
// query and with one that answers only the device attributes; wake-ups a
// second and CPU while idle; latency from a key's last byte to the end of
// the frame it causes over a whole sweep of the strip at every colour depth
// (median, 99th percentile, worst) and the bytes each step sends, on 80x25,
// 120x40 and 200x60 cells, these answering as a terminal with left and right
// margins and as one without; and peak memory.
//
// Then a vertical sweep of tall art: the terminal program artc make makes of
// the programs' seven pages one below the other (80x175 cells, made at bench
// time into a temporary folder), one Down a step from the top to the bottom
// and Up back at every colour depth, on the same terminals with and without
// margins and with and without the scrolling region reported, the bytes of
// each step against the floor of a one-row scroll (as render_bench computes
// it) and against a full repaint of the same view.
// Usage: pty_bench [program...] (default: both, then the tall art);
//        pty_bench --tall (the tall art alone).
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/tall_art.h"
#include "terminal/output/renderer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* FrameEnd = "\x1b[?2026l";  // every frame ends its synchronized update

enum class Answers { All, DeviceAttributesOnly };

struct Child {
    pid_t pid = -1;
    int master = -1;
    Answers answers = Answers::All;
    bool margins = false;  // answers the margin mode query (as xterm: known, reset) and reports the margins kept
    bool region = false;   // reports the scrolling region kept
    std::string pending;   // output read but not yet matched
    std::size_t bytesRead = 0;
    int cursorReports = 0;
};

// Answers the probe's queries in what the child wrote, as xterm does (or,
// for DeviceAttributesOnly, only the last one, as a terminal that knows
// none of the others).
void Answer(Child& child, const std::string& output) {
    std::string reply;
    const bool all = child.answers == Answers::All;
    for (std::size_t at = 0; (at = output.find("\x1b[6n", at)) != std::string::npos; at += 4)
        if (all) reply += child.cursorReports++ == 0 ? "\x1b[1;1R" : "\x1b[1;2R";
    if (all && output.find("\x1bP$qm\x1b\\") != std::string::npos) reply += "\x1bP1$r0;48:2::1:2:3m\x1b\\";
    if (child.margins && output.find("\x1b[?69$p") != std::string::npos) reply += "\x1b[?69;2$y";
    // The margins and the region it keeps, as xterm reports them once set.
    if (child.margins && output.find("\x1bP$qs\x1b\\") != std::string::npos) reply += "\x1bP1$r1;80s\x1b\\";
    if (child.region && output.find("\x1bP$qr\x1b\\") != std::string::npos) reply += "\x1bP1$r1;25r\x1b\\";
    if (output.find("\x1b[c") != std::string::npos) reply += "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";
    if (!reply.empty() && write(child.master, reply.data(), reply.size()) < 0) std::perror("write");
}

struct Size {
    int columns, rows;
};

Child Start(const char* path, Answers answers, const char* colours, Size cells = {80, 25}, bool margins = false,
            bool region = false) {
    Child child;
    child.answers = answers;
    child.margins = margins;
    child.region = region;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cells.columns);
    size.ws_row = static_cast<unsigned short>(cells.rows);
    child.pid = forkpty(&child.master, nullptr, nullptr, &size);
    if (child.pid < 0) {
        std::perror("forkpty");
        std::exit(1);
    }
    if (child.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        if (colours != nullptr)
            setenv("STRIP_COLOUR", colours, 1);
        else
            unsetenv("STRIP_COLOUR");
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
        const std::string output(buffer, static_cast<std::size_t>(count));
        child.bytesRead += output.size();
        Answer(child, output);
        child.pending += output;
    }
}

// Whether the program drew its first frame within 5 s; if not, says so and
// ends it.
bool StartedFrame(Child& child, const char* what) {
    if (WaitForFrame(child, 5000)) return true;
    std::printf("  %s: no first frame\n", what);
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
    close(child.master);
    return false;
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
            const ssize_t count = read(child.master, buffer, sizeof buffer);
            if (count <= 0) {
                std::this_thread::sleep_until(deadline);
                break;
            }
            child.bytesRead += static_cast<std::size_t>(count);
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

// Context switches so far: each is a wake-up after a wait, or a preemption.
long ContextSwitches(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Ended {
    int status = 0;
    long peakKib = 0;
};

Ended EndWithEsc(Child& child) {
    Ended ended;
    if (write(child.master, "\x1b", 1) != 1) std::perror("write");
    rusage usage{};
    pid_t done = 0;
    for (int tries = 0; tries < 300 && (done = wait4(child.pid, &ended.status, WNOHANG, &usage)) == 0; ++tries)
        Drain(child, 10);
    if (done != child.pid) {
        std::printf("  did not end after Esc (%s)\n", done < 0 ? std::strerror(errno) : "still running");
        kill(child.pid, SIGKILL);
        wait4(child.pid, &ended.status, 0, &usage);
    }
    close(child.master);
    ended.peakKib = usage.ru_maxrss;
    return ended;
}

double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const std::size_t index =
        std::min(sorted.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[index];
}

void FirstFrame(const char* path, Answers answers, const char* what) {
    const auto started = Clock::now();
    Child child = Start(path, answers, nullptr);
    if (!StartedFrame(child, what)) return;
    std::printf("  start to first frame, %-40s %8.2f ms   (goal: under 10 ms)\n", what,
                Milliseconds(Clock::now() - started));
    EndWithEsc(child);
}

// Right to the right end and Left back, one key after the other's frame.
void Sweep(const char* path, const char* colours, int steps, Size cells, bool margins) {
    Child child = Start(path, Answers::All, colours, cells, margins, margins);
    if (!StartedFrame(child, colours)) return;
    const std::size_t bytesBefore = child.bytesRead;
    std::vector<double> latencies;
    for (int press = 0; press < 2 * steps; ++press) {
        const char* key = press < steps ? "\x1b[C" : "\x1b[D";
        const auto sent = Clock::now();
        if (write(child.master, key, 3) != 3) break;
        if (!WaitForFrame(child, 1000)) {
            std::printf("  no frame for key %d\n", press);
            break;
        }
        latencies.push_back(Milliseconds(Clock::now() - sent));
        Drain(child, 2);  // a pause between presses, as a typist makes
    }
    const double bytesPerStep =
        latencies.empty() ? 0.0 : double(child.bytesRead - bytesBefore) / static_cast<double>(latencies.size());
    std::sort(latencies.begin(), latencies.end());
    const Ended ended = EndWithEsc(child);
    const std::string size = std::to_string(cells.columns) + "x" + std::to_string(cells.rows);
    std::printf(
        "  key to frame, %-6s %-7s %-10s %4zu keys: median %.3f ms, p99 %.3f ms, worst %.3f ms; %.1f bytes/step; "
        "peak %ld KiB, exit %d\n",
        colours, size.c_str(), margins ? "margins" : "no margins", latencies.size(), Percentile(latencies, 0.5),
        Percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back(), bytesPerStep, ended.peakKib,
        WIFEXITED(ended.status) ? WEXITSTATUS(ended.status) : -1);
}

void Idle(const char* path) {
    Child child = Start(path, Answers::All, nullptr);
    if (!WaitForFrame(child, 5000)) return;
    Drain(child, 300);
    const double cpuBefore = CpuSeconds(child.pid);
    const long switchesBefore = ContextSwitches(child.pid);
    constexpr int IdleSeconds = 3;
    Drain(child, IdleSeconds * 1000);
    const double wakeUps = double(ContextSwitches(child.pid) - switchesBefore) / IdleSeconds;
    const double cpuPercent = (CpuSeconds(child.pid) - cpuBefore) / IdleSeconds * 100.0;
    const Ended ended = EndWithEsc(child);
    std::printf("  idle %d s: %.1f wake-ups a second, CPU %.3f %% of a core   (goal: 0 wake-ups)\n", IdleSeconds,
                wakeUps, cpuPercent);
    std::printf("  peak memory (start, idle, Esc)  %ld KiB   (goal: at most 2.7 MB)\n", ended.peakKib);
}

void Measure(const char* path, int steps) {
    std::printf("%s\n", path);
    FirstFrame(path, Answers::All, "a terminal that answers every query");
    FirstFrame(path, Answers::DeviceAttributesOnly, "one that answers only the device attributes");
    Idle(path);
    // Margins only on terminals wider than the screen: 80x25 is swept once.
    const struct {
        Size cells;
        bool margins;
    } terminals[] = {{{80, 25}, false}, {{120, 40}, false}, {{120, 40}, true}, {{200, 60}, false}, {{200, 60}, true}};
    for (const auto& terminal : terminals)
        for (const char* colours : {"24bit", "256", "16"})
            Sweep(path, colours, steps, terminal.cells, terminal.margins);
}

terminal::ColourDepth DepthOf(const std::string& colours) {
    if (colours == "24bit") return terminal::ColourDepth::TrueColour;
    return colours == "256" ? terminal::ColourDepth::Palette256 : terminal::ColourDepth::Ansi16;
}

// Runs a program (its output the bench's) and returns its exit status, or
// -1 where it did not start or end normally.
int Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh folder under TMPDIR (else /tmp), removed with all it holds at the
// end of its scope; an empty path where none could be made.
class TemporaryFolder {
public:
    TemporaryFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/pty_bench.XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The art as a .BIN file (a character and an attribute a cell, 80 cells a
// row) and artc make's terminal program of it; "" where it was not made.
std::string MakeTallProgram(const bench::TallArt& art, const std::filesystem::path& folder) {
    const std::filesystem::path bin = folder / "tall.bin";
    {
        std::ofstream out(bin, std::ios::binary);
        for (terminal::CellWord cell : art.cells) {
            out.put(static_cast<char>(terminal::CharacterOf(cell)));
            out.put(static_cast<char>(terminal::AttributeOf(cell)));
        }
        if (!out) return "";
    }
    const std::filesystem::path made = folder / "made";
    const int status = Run({ARTC_PATH, "make", bin.string(), "--width", "80", "--name", "tall", "--targets", "terminal",
                            "--out", made.string()});
    return status == 0 ? (made / "tall").string() : "";
}

// Down from the top of the art to the bottom, one key after the other's
// frame, and Up back to the top.
void TallSweep(const char* path, const bench::TallArt& art, const char* colours, Size cells, bool margins,
               bool region) {
    Child child = Start(path, Answers::All, colours, cells, margins, region);
    if (!StartedFrame(child, colours)) return;
    const terminal::ColourDepth depth = DepthOf(colours);
    const auto repaint = [&](const terminal::Frame& view) {
        terminal::Renderer fresh(depth);
        fresh.SetTerminalSize(cells.columns, cells.rows);
        return fresh.Render(view).size();
    };
    const std::size_t firstRepaint = repaint(bench::ViewOfTallArt(art, 0));
    const int last = art.rows - terminal::FrameRows;
    std::vector<double> latencies;
    std::size_t total = 0, floor = 0, worst = 0;
    double mostOfARepaint = 0;
    int offset = 0;
    for (int press = 0; press < 2 * last; ++press) {
        const bool down = press < last;
        const std::size_t bytesBefore = child.bytesRead;
        const auto sent = Clock::now();
        if (write(child.master, down ? "\x1b[B" : "\x1b[A", 3) != 3) break;
        if (!WaitForFrame(child, 1000)) {
            std::printf("  no frame for key %d\n", press);
            break;
        }
        latencies.push_back(Milliseconds(Clock::now() - sent));
        Drain(child, 2);  // a pause between presses, as a typist makes
        offset += down ? 1 : -1;
        const terminal::Frame view = bench::ViewOfTallArt(art, offset);
        const std::size_t bytes = child.bytesRead - bytesBefore;
        total += bytes;
        worst = std::max(worst, bytes);
        floor += bench::ScrollFloorBytes(view, down, depth);
        mostOfARepaint = std::max(mostOfARepaint, double(bytes) / double(repaint(view)));
    }
    const double steps = latencies.empty() ? 1.0 : static_cast<double>(latencies.size());
    std::sort(latencies.begin(), latencies.end());
    const Ended ended = EndWithEsc(child);
    const std::string size = std::to_string(cells.columns) + "x" + std::to_string(cells.rows);
    std::printf(
        "  Down/Up, %-6s %-7s %-10s %-9s %4zu keys: median %.3f ms, p99 %.3f ms, worst %.3f ms; %.1f bytes/step, "
        "floor %.1f, x %.3f, worst %zu, repaint %zu, worst/repaint %.3f; exit %d\n",
        colours, size.c_str(), margins ? "margins" : "no margins", region ? "region" : "no region", latencies.size(),
        Percentile(latencies, 0.5), Percentile(latencies, 0.99), latencies.empty() ? 0.0 : latencies.back(),
        double(total) / steps, double(floor) / steps, floor == 0 ? 0.0 : double(total) / double(floor), worst,
        firstRepaint, mostOfARepaint, WIFEXITED(ended.status) ? WEXITSTATUS(ended.status) : -1);
}

void MeasureTallArt() {
    const bench::TallArt art = bench::ProgramPagesStacked();
    const TemporaryFolder folder;
    if (folder.Path().empty()) {
        std::perror("mkdtemp");
        return;
    }
    const std::string program = MakeTallProgram(art, folder.Path());
    if (program.empty()) {
        std::printf("tall art: artc make did not make the terminal program\n");
        return;
    }
    std::printf("artc make's terminal program of tall art (both programs' pages one below the other, 80x%d)\n",
                art.rows);
    std::printf(
        "  floor: a one-row scroll of the same steps; x: bytes against the floor; worst/repaint: the most a step\n"
        "  sent against a full repaint of the same view; region: the scrolling region reported kept (80x25: the\n"
        "  whole screen is the region)\n");
    // On 80x25 the whole screen is the region; margins only on wider terminals.
    const struct {
        Size cells;
        bool margins, region;
    } terminals[] = {{{80, 25}, false, true},  {{120, 40}, true, true},   {{120, 40}, false, true},
                     {{120, 40}, true, false}, {{120, 40}, false, false}, {{200, 60}, true, true},
                     {{200, 60}, false, true}, {{200, 60}, true, false},  {{200, 60}, false, false}};
    for (const auto& terminal : terminals)
        for (const char* colours : {"24bit", "256", "16"})
            TallSweep(program.c_str(), art, colours, terminal.cells, terminal.margins, terminal.region);
    std::printf("  (goal: within 1.05 x the floor with margins and region; never above a full repaint a step)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    if (argc == 2 && std::strcmp(argv[1], "--tall") == 0) {
        MeasureTallArt();
    } else if (argc > 1) {
        for (int arg = 1; arg < argc; ++arg) Measure(argv[arg], 200);
    } else {
        Measure(STRIP280_PATH, 199);
        Measure(STRIP240_PATH, 80);
        MeasureTallArt();
    }
    return 0;
}
