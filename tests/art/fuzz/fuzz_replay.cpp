// Replays a committed corpus through one reader's fuzz entry, built with the
// project's own compiler so that the reproducers run in every build:
//   art_fuzz_replay <ans|bin|xb|sauce|page_source|strip_list> <folder>...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "art_fuzz_targets.h"

// Looks up the fuzz entry named by the first argument and hands it the bytes of each regular file
// directly inside the folders that follow; subfolders are not entered. An input whose check fails
// aborts the process inside that entry, so reaching the final count means that no input did.
int main(int argc, char** argv) {
    const std::map<std::string, void (*)(std::string_view)> targets = {
        {"ans", art_fuzz::FuzzAns},
        {"bin", art_fuzz::FuzzBin},
        {"xb", art_fuzz::FuzzXBin},
        {"sauce", art_fuzz::FuzzSauce},
        {"page_source", art_fuzz::FuzzPageSource},
        {"strip_list", art_fuzz::FuzzStripList},
    };
    const auto target = argc >= 3 ? targets.find(argv[1]) : targets.end();
    if (target == targets.end()) {
        std::fprintf(stderr, "usage: art_fuzz_replay <ans|bin|xb|sauce|page_source|strip_list> <folder>...\n");
        return 2;
    }
    int replayed = 0;
    for (int i = 2; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            target->second(bytes);
            ++replayed;
        }
    }
    std::printf("%d inputs replayed through %s\n", replayed, argv[1]);
    // Zero inputs counts as a failure, so an emptied or wrong corpus folder cannot pass as a
    // successful replay.
    return replayed > 0 ? 0 : 1;
}
