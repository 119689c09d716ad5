// The terminal host on a pseudo-terminal that is the controlling terminal of
// a child process: keys typed faster than the program reads them, more than
// the BIOS queue holds, reach it in order; the interrupt key then queues
// Ctrl-Break's key code 0000h.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/pc.h"
#include "platform/pc_services.h"
#include "terminal/run_in_terminal.h"

namespace {

int resultPipe = -1;
constexpr int KeysRead = 21;

// A program that waits for a key, then reads KeysRead key codes with the
// BIOS read call and hands them to the test.
void KeyReader() {
    pc::Registers regs;
    do {
        regs = {};
        regs.ax = pc::Ax(pc::keyboard::KeyStatus);
        pc::CallInterrupt(pc::KeyboardService, regs);
    } while (regs.ZeroSet());
    for (int key = 0; key < KeysRead; ++key) {
        regs = {};
        pc::CallInterrupt(pc::KeyboardService, regs);
        const std::uint16_t code = regs.ax;
        if (write(resultPipe, &code, sizeof code) != sizeof code) break;
    }
    regs = {};
    regs.ax = pc::Ax(pc::dos::EndProcess, 7);
    pc::CallInterrupt(pc::DosService, regs);
}

// Reads from fd until want bytes have come, throwing away what the child
// writes to its terminal meanwhile; false after a few seconds.
bool ReadResults(int fd, int master, std::vector<std::uint16_t>& codes, std::size_t want) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (codes.size() < want && std::chrono::steady_clock::now() < deadline) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {master, POLLIN, 0}};
        if (poll(fds, 2, 100) <= 0) continue;
        if (fds[1].revents & POLLIN) {
            char screen[4096];
            if (read(master, screen, sizeof screen) <= 0) return false;
        }
        if (fds[0].revents & POLLIN) {
            std::uint16_t code;
            if (read(fd, &code, sizeof code) != sizeof code) return false;
            codes.push_back(code);
        }
    }
    return codes.size() == want;
}

// Reads the child's terminal output until its first frame has ended.
bool WaitForFirstFrame(int master) {
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find("\x1b[?2026l") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t count = read(master, buffer, sizeof buffer);
        if (count <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(count));
    }
    return seen.find("\x1b[?2026l") != std::string::npos;
}

TEST(TerminalHost, KeepsKeysBeyondTheBiosQueueInOrderAndTurnsTheInterruptKeyIntoCtrlBreak) {
    int results[2];
    ASSERT_EQ(pipe(results), 0);
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, &size);
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(results[0]);
        resultPipe = results[1];
        _exit(terminal::RunInTerminal("host_test", KeyReader));
    }
    close(results[1]);

    ASSERT_TRUE(WaitForFirstFrame(master));
    // Twenty keys in one write, more than the BIOS queue's fifteen.
    const std::string typed = "abcdefghijklmnopqrs\x1b[C";
    ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::vector<std::uint16_t> codes;
    ASSERT_TRUE(ReadResults(results[0], master, codes, KeysRead - 1));
    std::vector<std::uint16_t> expected = {0x1E61, 0x3062, 0x2E63, 0x2064, 0x1265, 0x2166, 0x2267,
                                           0x2368, 0x1769, 0x246A, 0x256B, 0x266C, 0x326D, 0x316E,
                                           0x186F, 0x1970, 0x1071, 0x1372, 0x1F73, 0x4D00};
    EXPECT_EQ(codes, expected);

    ASSERT_EQ(write(master, "\x03", 1), 1);
    ASSERT_TRUE(ReadResults(results[0], master, codes, KeysRead));
    EXPECT_EQ(codes.back(), 0x0000);

    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        char screen[4096];
        pollfd readable{master, POLLIN, 0};
        if (poll(&readable, 1, 50) > 0 && read(master, screen, sizeof screen) <= 0) break;
    }
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    close(results[0]);
    close(master);
}

}  // namespace
