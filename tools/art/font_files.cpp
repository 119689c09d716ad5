/*
 * Reads console font files, plain or gzipped, into memory and hands them in the given order to
 * Cp437FontFromPsf, which builds the font.
 */
#include "tools/art/font_files.h"

#include <zlib.h>

#include "tools/art/art_error.h"

namespace art {

namespace {

std::string ReadMaybeGzipped(const std::string& path) {
    // zlib passes a file without a gzip header through unchanged, so one path serves both kinds.
    gzFile in = gzopen(path.c_str(), "rb");
    if (!in) throw ArtError(path, "cannot open the font");
    std::string bytes;
    char buffer[16384];
    int got = 0;
    // Console fonts are a few kilobytes; a larger file is no font of theirs.
    constexpr std::size_t MaxFontBytes = 1u << 20;
    // The limit is tested on unpacked bytes before each read, so it is overshot by one buffer at
    // most, and a small file that unpacks to a huge one stops early.
    while (bytes.size() <= MaxFontBytes && (got = gzread(in, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    const bool failed = got < 0;
    gzclose(in);
    if (failed) throw ArtError(path, "cannot read the font");
    if (bytes.size() > MaxFontBytes) throw ArtError(path, "larger than 1 MiB: not a console font");
    return bytes;
}

}  // namespace

Cp437Font LoadCp437Font(const std::vector<std::string>& fontFiles) {
    std::vector<PsfBytes> fonts;
    for (const std::string& path : fontFiles) fonts.push_back({path, ReadMaybeGzipped(path)});
    return Cp437FontFromPsf(fonts);
}

const std::vector<std::string>& DefaultConsoleFonts() {
    static const std::vector<std::string> fonts = {
        "/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
        "/usr/share/consolefonts/Lat15-VGA16.psf.gz",
    };
    return fonts;
}

}  // namespace art
