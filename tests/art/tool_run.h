// Runs artc or artpng as a child process, as a user would from a shell,
// with its standard input given and its outputs caught (or its standard
// output on a descriptor of the test's, such as a terminal). The child gets an
// address-space limit (where no sanitizer needs the address space, ASan's
// largest single allocation otherwise), and an alarm (60 s unless the test
// gives a shorter guard) so that a tool that would wait forever ends the
// test instead of hanging it.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace art_test {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// The tools' promise: under 100 MB for any input. A plain build gets that
// as its address space, with room for the program and its libraries.
constexpr long ToolMemoryBytes = 160L << 20;

struct ToolResult {
    int status = -1;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
    double seconds = 0;      // from start to end, the wall clock's
    long peakKilobytes = 0;  // the child's largest resident set
};

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Spit(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline ToolResult RunTool(const std::string& tool, const std::vector<std::string>& args,
                          const std::filesystem::path& folder, const std::string& input = "", int outputFd = -1,
                          unsigned guardSeconds = 60) {
    const auto in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
    Spit(in, input);
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (::chdir(folder.c_str()) != 0) _exit(126);
        const int fds[3] = {::open(in.c_str(), O_RDONLY), ::open(out.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644),
                            ::open(err.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0644)};
        for (int i = 0; i < 3; ++i) ::dup2(i == 1 && outputFd >= 0 ? outputFd : fds[i], i);
        if (!UnderAddressSanitizer) {
            const rlimit memory{ToolMemoryBytes, ToolMemoryBytes};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::setenv("ASAN_OPTIONS", "max_allocation_size_mb=100:allocator_may_return_null=0", 1);
        ::alarm(guardSeconds);
        std::vector<char*> argv{const_cast<char*>(tool.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    ToolResult result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.peakKilobytes = usage.ru_maxrss;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = Slurp(out);
    result.err = Slurp(err);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return result;
}

// A fresh folder for one test, removed afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("art-test-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Every name in the folder but the ones the runner uses itself.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

}  // namespace art_test
