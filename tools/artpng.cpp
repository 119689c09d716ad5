// Pictures of the art, drawn with an IBM VGA 8 x 16 code page 437 font.
//
//   artpng page <page.txt> <out.png>
//   artpng strip <strip.txt> <out.png>            the whole strip
//   artpng view <strip.txt> <offset> <out.png>    the 80 x 25 screen at a view offset
//   artpng art <in.bin|in.ans> <out.png>          an exported file, any size
//
// --font <file.psf[.gz]> (repeatable, before the command) chooses the fonts;
// the default is the VGA fonts of Debian's console-setup-linux.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/art/art_error.h"
#include "tools/art/art_files.h"
#include "tools/art/file_io.h"
#include "tools/art/sauce.h"
#include "tools/art/strip_source.h"
#include "tools/art/text_picture.h"

namespace {

using namespace art;

const std::vector<std::string> DefaultFonts = {
    "/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
    "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
};

CellGrid CellsOf(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    if (command == "page" && args.size() == 3) return ParsePageSource(ReadWholeFile(args[1]), args[1]).cells;
    if (command == "strip" && args.size() == 3) return ComposeStrip(LoadStrip(args[1]));
    if (command == "view" && args.size() == 4) return ViewOfStrip(ComposeStrip(LoadStrip(args[1])), std::stoi(args[2]));
    if (command == "art" && args.size() == 3) {
        const std::string bytes = ReadWholeFile(args[1]);
        const auto sauce = DecodeSauce(bytes);
        const bool isBin = sauce ? sauce->dataType == SauceBinaryText : bytes.find('\x1B') == std::string::npos;
        return (isBin ? ImportBin(bytes, args[1]) : ImportAns(bytes, args[1])).cells;
    }
    throw ArtError("artpng", "usage: artpng [--font f]... page <page.txt> <out.png> | strip <strip.txt> <out.png> | "
                             "view <strip.txt> <offset> <out.png> | art <in.bin|in.ans> <out.png>");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> fonts;
    while (args.size() >= 2 && args[0] == "--font") {
        fonts.push_back(args[1]);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (fonts.empty()) fonts = DefaultFonts;
    try {
        if (args.empty()) CellsOf({""});
        const CellGrid cells = CellsOf(args);
        const Cp437Font font = LoadCp437Font(fonts);
        WriteFileAtomically(args.back(), EncodePng(DrawCells(cells, font)));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
