// Build step of the browser build: takes the VGA 8 x 16 glyphs of code page
// 437 from PC console fonts (PSF 1 or 2, gzip-compressed or not) through
// their Unicode tables with the picture tool's own reader, and writes them as
// a C++ array for the page's screen.
//
//   make_vga_font <out.cpp> <font.psf[.gz]>...
//
// Runs under Node.js, whose zlib opens the compressed fonts.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/common/art_error.h"
#include "tools/pictures/psf_reader.h"

namespace {

// The JavaScript bodies keep their own layout.
// clang-format off
// Reads the file, inflated when it is gzip data, into memory from malloc
// that *bytes then points to; gives its size, or -1 when it cannot be read.
EM_JS(int, ReadFontFile, (const char* path, std::uint8_t** bytes), {
    const fs = require('fs');
    const zlib = require('zlib');
    let data;
    try {
        data = fs.readFileSync(UTF8ToString(path));
        if (data.length >= 2 && data[0] === 0x1f && data[1] === 0x8b) data = zlib.gunzipSync(data);
    } catch (e) {
        return -1;
    }
    const at = _malloc(data.length + 1);
    HEAPU8.set(data, at);
    HEAPU32[bytes >> 2] = at;
    return data.length;
});
// clang-format on

std::string ReadBytes(const std::string& path) {
    std::uint8_t* bytes = nullptr;
    const int size = ReadFontFile(path.c_str(), &bytes);
    if (size < 0) throw art::ArtError(path, "cannot read the font");
    std::string result(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    std::free(bytes);
    return result;
}

std::string FontSource(const art::Cp437Font& font, const std::vector<std::string>& fontFiles) {
    std::ostringstream out;
    out << "// Made by make_vga_font from";
    for (const std::string& file : fontFiles) out << ' ' << file;
    out << ".\n#include \"web/host/vga_font.h\"\n\nconst std::uint8_t VgaFont[256 * 16] = {\n";
    char hex[8];
    for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
        out << "   ";
        for (std::uint8_t line : font.glyphs[c]) {
            std::snprintf(hex, sizeof hex, " 0x%02X,", line);
            out << hex;
        }
        out << "  // " << c << '\n';
    }
    out << "};\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_vga_font <out.cpp> <font.psf[.gz]>...\n");
        return 2;
    }
    try {
        const std::vector<std::string> fontFiles(argv + 2, argv + argc);
        std::vector<art::PsfBytes> fonts;
        for (const std::string& path : fontFiles) fonts.push_back({path, ReadBytes(path)});
        const art::Cp437Font font = art::Cp437FontFromPsf(fonts);
        const std::string out = argv[1];
        std::ofstream file(out + ".tmp", std::ios::binary);
        file << FontSource(font, fontFiles);
        file.close();
        if (!file || std::rename((out + ".tmp").c_str(), out.c_str()) != 0) throw art::ArtError(out, "cannot write");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_vga_font: %s\n", error.what());
        return 1;
    }
    return 0;
}
