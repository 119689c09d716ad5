// Replays inputs through one fuzz entry, built with the project's own
// compiler so that the committed corpora and reproducers run in every build:
//   <suite>_fuzz_replay <target> [<file or folder>...]
// Each file named, and each regular file of a folder named, is one input; a
// target with an alphabet also gets the generated inputs. Nothing replayed
// is a failure.
#include "tests/fuzz/fuzz_replay.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int ReplayPath(const fuzz_replay::Target& target, const std::filesystem::path& path) {
    if (!std::filesystem::is_directory(path)) {
        target.entry(ReadFile(path));
        return 1;
    }
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        if (!entry.is_regular_file()) continue;
        target.entry(ReadFile(entry.path()));
        ++replayed;
    }
    return replayed;
}

// Inputs of up to 47 bytes, three in four from the alphabet, the rest any byte.
int ReplayGenerated(const fuzz_replay::Target& target) {
    constexpr int Rounds = 200000;
    std::mt19937 random(4);
    std::string input;
    for (int round = 0; round < Rounds; ++round) {
        input.resize(random() % 48);
        for (char& byte : input)
            byte = static_cast<char>(random() % 4 == 0 ? static_cast<std::uint8_t>(random())
                                                       : target.alphabet[random() % target.alphabet.size()]);
        target.entry(input);
    }
    return Rounds;
}

void Usage(const char* program) {
    std::fprintf(stderr, "usage: %s <", program);
    for (std::size_t i = 0; i < fuzz_replay::TargetCount; ++i)
        std::fprintf(stderr, "%s%s", i == 0 ? "" : "|", fuzz_replay::Targets[i].name);
    std::fprintf(stderr, "> [<file or folder>...]\n");
}

}  // namespace

int main(int argc, char** argv) {
    const fuzz_replay::Target* target = nullptr;
    for (std::size_t i = 0; argc >= 2 && i < fuzz_replay::TargetCount; ++i)
        if (std::string(argv[1]) == fuzz_replay::Targets[i].name) target = &fuzz_replay::Targets[i];
    if (target == nullptr) {
        Usage(argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 2; i < argc; ++i) replayed += ReplayPath(*target, argv[i]);
    if (!target->alphabet.empty()) replayed += ReplayGenerated(*target);
    std::printf("%d inputs replayed through %s\n", replayed, argv[1]);
    return replayed > 0 ? 0 : 1;
}
