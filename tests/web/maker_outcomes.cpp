// maker_outcomes: the maker page's reading and making, natively, on every
// file of the readers' corpus folders named on the command line: one line a
// file, "<folder>/<file> <report>", the report as the page gets it (cells
// digest, SAUCE facts, lines said, or artc's message). tests/web/
// maker_outcomes.mjs prints the same lines from the page's WebAssembly under
// Node.js, and tests/web/run-web-tests compares the two.
//
//   maker_outcomes <corpus folder>...
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "web/maker/maker_api.h"

namespace {

// The name each corpus folder's files are read under.
std::string Extension(const std::string& folder) {
    if (folder == "bin") return ".bin";
    if (folder == "xb") return ".xb";
    return ".ans";
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path folder = argv[i];
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::string kind = folder.filename().string();
        for (const std::string& name : names) {
            std::ifstream in(folder / name, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            std::memcpy(maker_input(static_cast<int>(bytes.size())), bytes.data(), bytes.size());
            maker_take_art();
            const std::string args = name + Extension(kind) + '\0' + "--name" + '\0' + "fuzz" + '\0';
            maker_make(args.data(), static_cast<int>(args.size()));
            std::printf("%s/%s %s\n", kind.c_str(), name.c_str(), maker_text());
        }
    }
    return 0;
}
