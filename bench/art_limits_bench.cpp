// The tools' time and memory on the largest and most hostile inputs they
// take (erase storms among them): prints, for each, the status, the wall-clock time and the peak
// resident memory of the run (counted from the fork, so it includes the
// bench's own few megabytes until the tool starts). The promise is under a second and under
// 100 MB for any input; build without sanitizers for true figures.
//   art_limits_bench            (the inputs are made in a scratch folder)
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/art/tool_run.h"
#include "tools/formats/sauce.h"

namespace {

using namespace art_test;

std::string Sauce(int width, int height) {
    art::SauceRecord record;
    record.dataType = art::SauceCharacterData;
    record.fileType = art::SauceAnsiFile;
    record.tinfo1 = static_cast<std::uint16_t>(width);
    record.tinfo2 = static_cast<std::uint16_t>(height);
    std::string file = "x";
    art::AppendSauce(file, record);
    return file;
}

// Rows of busy art: a colour change and 80 shaded or lettered cells each.
std::string BusyAns(int rows) {
    std::mt19937 random(7);
    const std::string glyphs = "\xB0\xB1\xB2\xDB\xDC\xDF AZ";
    std::string ans;
    for (int row = 0; row < rows; ++row) {
        ans += "\x1b[" + std::to_string(30 + row % 8) + ";" + std::to_string(40 + row / 8 % 8) + "m";
        for (int column = 0; column < 80; ++column) ans.push_back(glyphs[random() % glyphs.size()]);
    }
    return ans;
}

std::string XBinOfRuns(int width, int height) {
    std::string file = "XBIN\x1A";
    for (int word : {width, height}) {
        file.push_back(static_cast<char>(word & 0xFF));
        file.push_back(static_cast<char>(word >> 8));
    }
    file += std::string("\x10\x04", 2);
    for (long cells = 0; cells < static_cast<long>(width) * height; cells += 64) file += "\xFF\xDB\x1E";
    return file;
}

std::string Repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// 8 MiB of `piece` after `head`, then `tail` (a SAUCE record).
std::string Storm(const std::string& head, const std::string& piece, const std::string& tail = "") {
    return head + Repeated(piece, static_cast<int>(((8u << 20) - head.size() - tail.size()) / piece.size())) + tail;
}

// The widest screen of the most rows: 8,000 x 524 cells.
std::string WidestSauce() { return Sauce(8000, 524).substr(1); }  // 1Ah and the record, without Sauce()'s "x"

}  // namespace

int main() {
    TempFolder folder("limits-bench");
    const std::string programs = ART_PROGRAMS_DIR;
    struct Input {
        const char* what;
        const char* name;
        std::string bytes;
    };
    std::vector<Input> inputs = {
        {"SAUCE claims 65,535 x 65,535", "big.ans", Sauce(65535, 65535)},
        {"SAUCE claims 80 x 20,000 (the row limit)", "tall.ans", Sauce(80, 20000)},
        {"cursor to row 10,000", "far.ans", "\x1b[10000;1Hx"},
        {"21,476 moves of 100,000 rows", "down.ans", Repeated("\x1b[100000B", 21476) + "x"},
        {"8 MiB of busy .ANS (past the row limit)", "eight.ans", BusyAns(95000).substr(0, (8u << 20) - 1)},
        {"busy .ANS, the largest picture (80 x 3,276)", "largest.ans", BusyAns(3276)},
        {"XBin of 4,194,304 cells in runs", "cells.xb", XBinOfRuns(1024, 4096)},
        {"8 MiB of ED below row 20,000", "ed-storm.ans", Storm("\x1b[20000Hx", "\x1b[J")},
        {"8 MiB of ED on 8,000 x 524", "ed-wide.ans", Storm("x", "\x1b[J", WidestSauce())},
        {"8 MiB of EL on 8,000 columns", "el-storm.ans", Storm("", "\x1b[K", WidestSauce())},
        {"8 MiB of EL 0, 1, 2, colours, a far cell", "el-mixed.ans",
         Storm("", "\x1b[1;8000Hx\x1b[41m\x1b[1K\x1b[H\x1b[42m\x1b[K\x1b[2K", WidestSauce())},
        {"8 MiB of EL 0 at every column, row on row", "el-rising.ans",
         Storm("", Repeated("\x1b[K\x1b[C", 7999) + "\r\n", WidestSauce())},
        {"8 MiB of 256 and 24-bit colours", "colours.ans", Storm("x", "\x1b[38;5;196;48;2;1;2;3m\x1b[1;9;9;9t")},
        {"8 MiB of ANSI music and terminal modes", "music.ans", Storm("x", "\x1b[MT120CDE\x0e\x1b[?1049h")},
        {"8 MiB of full rows and CR LF (row limit)", "rows.ans", Storm("", std::string(80, 'x') + "\r\n")},
        {"a page source of 1 MiB of line ends", "lines.txt", std::string(1u << 20, '\n')},
    };
    // The bytes go to files and out of this process, whose memory the
    // children's peaks count from until they start the tool.
    for (Input& input : inputs) {
        Spit(folder / input.name, input.bytes);
        std::string().swap(input.bytes);
    }
    struct Run {
        const char* tool;
        std::vector<std::string> args;
        const char* what;
    };
    std::vector<Run> runs;
    for (const Input& input : inputs) {
        if (std::string(input.name).find(".txt") != std::string::npos) {
            runs.push_back({ARTC_PATH, {"export-page", input.name, "out.ans"}, input.what});
            continue;
        }
        runs.push_back({ARTC_PATH, {"import", input.name, "out.txt"}, input.what});
        if (std::string(ARTPNG_PATH).size() > 0)
            runs.push_back({ARTPNG_PATH, {"art", input.name, "out.png"}, input.what});
    }
    runs.push_back(
        {ARTC_PATH, {"compile", programs + "/strip280/art/strip.txt", "strip280", "4", "out.cpp"}, "the strip280 art"});
    if (std::string(ARTPNG_PATH).size() > 0) {
        runs.push_back({ARTPNG_PATH, {"strip", programs + "/strip280/art/strip.txt", "out.png"}, "the strip280 art"});
    }
    if (UnderAddressSanitizer)
        std::printf("(built with AddressSanitizer: memory and time are the sanitizer's, not the tools')\n");
    std::printf("%-46s %-28s %6s %8s %9s\n", "input", "command", "status", "seconds", "peak MB");
    double slowest = 0;
    long largest = 0;
    for (const Run& run : runs) {
        const ToolResult result = RunTool(run.tool, run.args, folder.Path());
        const std::string command = std::filesystem::path(run.tool).filename().string() + " " + run.args[0];
        std::printf("%-46s %-28s %6d %8.2f %9.1f\n", run.what, command.c_str(), result.status, result.seconds,
                    result.peakKilobytes / 1024.0);
        slowest = std::max(slowest, result.seconds);
        largest = std::max(largest, result.peakKilobytes);
    }
    std::printf("slowest run %.2f s, largest peak %.1f MB\n", slowest, largest / 1024.0);
    return 0;
}
