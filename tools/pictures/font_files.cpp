#include "tools/pictures/font_files.h"

#include <zlib.h>

#include "tools/common/art_error.h"
#include "tools/common/file_io.h"

namespace art {

namespace {

// Console fonts are a few kilobytes; a larger file, or one that unpacks to
// more, is no font of theirs.
constexpr std::size_t MaxFontBytes = 1u << 20;

std::string Gunzip(const std::string& packed, const std::string& path) {
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw ArtError(path, "cannot read the font: out of memory");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string bytes;
    char buffer[16384];
    int status = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        bytes.append(buffer, sizeof buffer - stream.avail_out);
        if (bytes.size() > MaxFontBytes) break;
        // gzip members may follow one another; each unpacks after the one before.
        if (status == Z_STREAM_END && stream.avail_in > 0 && inflateReset(&stream) == Z_OK) continue;
        if (status != Z_OK) break;
    }
    inflateEnd(&stream);
    if (bytes.size() > MaxFontBytes) throw ArtError(path, "unpacks to more than 1 MiB: not a console font");
    if (status != Z_STREAM_END) throw ArtError(path, "cannot read the font: the gzip data is damaged or cut short");
    return bytes;
}

// The same checks as for art files: a regular file (never a FIFO or a
// device, never waited for), its size checked before it is read.
std::string ReadFontFile(const std::string& path) {
    // A font is a file, never standard input: "-" names the file "-".
    const std::string bytes = ReadInput(path == "-" ? "./-" : path, MaxFontBytes);
    const bool gzipped = bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
                         static_cast<unsigned char>(bytes[1]) == 0x8B;
    return gzipped ? Gunzip(bytes, path) : bytes;
}

}  // namespace

Cp437Font LoadCp437Font(const std::vector<std::string>& fontFiles) {
    std::vector<PsfBytes> fonts;
    for (const std::string& path : fontFiles) fonts.push_back({path, ReadFontFile(path)});
    return Cp437FontFromPsf(fonts);
}

}  // namespace art
