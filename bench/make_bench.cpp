// artc make's time and peak memory for each target, and the size of what it
// makes, for art of 1, 4 and 99 pages side by side (80 x 25 to 7,920 x 25)
// and of 80 x 2,475 (99 pages one under another, the .COM refusing it); the
// picture's size also against what optipng -o2 (Debian optipng, where it is
// on PATH) makes of it. The page is made from a stand-in kit page (the block
// alone, of the terminal kit's capacity), unless ARTC_KIT_DIR names a folder
// with the real one; the terminal and DOS kits are the build's. The peak
// memory counts from the fork (the bench's own few megabytes until artc
// starts). Build without sanitizers for true figures.
//   make_bench
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "programs/kit/kit_block.h"
#include "tests/art/tool_run.h"
#include "tools/formats/format_detection.h"
#include "tools/make/kit_image.h"
#include "tools/make/page_data.h"
#include "viewer/page_format.h"

namespace {

using namespace art_test;

// Busy art: every cell a different glyph and colour than its neighbours.
art::CellGrid Busy(int width, int height) {
    art::CellGrid grid(width, height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            grid.At(row, column) = art::Cell{static_cast<std::uint8_t>(0xB0 + (row * 7 + column * 13) % 48),
                                             static_cast<std::uint8_t>((row * 5 + column * 3) % 0x80)};
    return grid;
}

// The program of that name in a folder of PATH, or "".
std::string OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

// The picture's bytes against optipng -o2's of the same picture.
std::string AgainstOptipng(const std::string& optipng, const std::filesystem::path& folder,
                           const std::filesystem::path& picture) {
    const auto optimised = folder / "optimised.png";
    std::filesystem::remove(optimised);
    const ToolResult run =
        RunTool(optipng, {"-o2", "-quiet", "-out", optimised.string(), picture.string()}, folder, "", -1, 600);
    if (run.status != 0 || !std::filesystem::exists(optimised)) return " (optipng failed)";
    const double ratio = static_cast<double>(std::filesystem::file_size(picture)) /
                         static_cast<double>(std::filesystem::file_size(optimised));
    char text[96];
    std::snprintf(text, sizeof text, " (optipng -o2 %ju: %.3f times)",
                  static_cast<std::uintmax_t>(std::filesystem::file_size(optimised)), ratio);
    return text;
}

std::size_t Compressed(const std::string& bytes) {
    uLongf size = compressBound(bytes.size());
    std::vector<Bytef> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9);
    return size;
}

}  // namespace

int main() {
    TempFolder folder("make-bench");
    if (const char* chosen = std::getenv("ARTC_KIT_DIR"); !chosen || !*chosen) {
        const auto kit = folder / "kit";
        std::filesystem::create_directories(kit);
        for (const char* name : {"terminal-kit", "KIT.COM"})
            if (std::filesystem::exists(std::filesystem::path(STRIP_BUILD_KIT_DIR) / name))
                std::filesystem::copy_file(std::filesystem::path(STRIP_BUILD_KIT_DIR) / name, kit / name);
        art::KitProgram empty;
        empty.name = "KIT";
        empty.pageColumns = {80};
        empty.pageRecords.assign(viewer::PageRecordBytes, 0);
        // The browser's kit has the terminal kit's capacity.
        art::KitCapacity capacity{kit::MostPages, kit::MostPages * kit::PageCells};
        if (std::filesystem::exists(kit / "terminal-kit")) {
            const std::string terminalKit = Slurp(kit / "terminal-kit");
            capacity =
                art::FindKitBlock(std::vector<std::uint8_t>(terminalKit.begin(), terminalKit.end()), "terminal-kit")
                    .capacity;
        }
        Spit(kit / "page.html", art::PageDataBlock(empty, capacity));
        ::setenv("ARTC_KIT_DIR", kit.c_str(), 1);
        std::printf("web: a stand-in kit page (the data block alone); set ARTC_KIT_DIR for the real one\n");
    }
    const std::string optipng = OnPath("optipng");
    if (optipng.empty()) std::printf("png: optipng is missing (Debian optipng): no comparison with optipng -o2\n");
    std::printf("%-9s %-9s %6s %8s %9s  %s\n", "art", "target", "status", "seconds", "peak KB", "output bytes");
    struct Shape {
        int width, height;
    };
    for (const Shape shape : {Shape{80, 25}, Shape{320, 25}, Shape{7920, 25}, Shape{80, 2475}}) {
        const std::string size = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        const std::string art = "art" + size + ".xb";
        Spit(folder / art, art::ExportArtFile(Busy(shape.width, shape.height), {}, art));
        for (const char* target : {"terminal", "dos", "web", "png", "terminal,dos,web,png"}) {
            std::filesystem::remove_all(folder / "out");
            const ToolResult run =
                RunTool(ARTC_PATH, {"make", art, "--name", "made", "--targets", target, "--out", "out"}, folder.Path());
            std::string sizes;
            for (const char* output : {"made", "MADE.COM", "made.html", "made.png"}) {
                const auto path = folder / "out" / output;
                if (!std::filesystem::exists(path)) continue;
                const std::string bytes = Slurp(path);
                sizes += std::string(sizes.empty() ? "" : ", ") + output + " " + std::to_string(bytes.size());
                if (std::string(output) == "made.html")
                    sizes += " (" + std::to_string(Compressed(bytes)) + " compressed)";
                if (std::string(output) == "made.png" && std::string(target) == "png" && !optipng.empty())
                    sizes += AgainstOptipng(optipng, folder.Path(), path);
            }
            if (run.status != 0) sizes += " [" + run.err.substr(0, run.err.find('\n')) + "]";
            std::printf("%-9s %-9s %6d %8.3f %9ld  %s\n", size.c_str(), std::string(target).size() > 8 ? "all" : target,
                        run.status, run.seconds, run.peakKilobytes, sizes.c_str());
        }
    }
    return 0;
}
