#include "tools/pictures/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace art {

namespace {

void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

// Pictures of text cells, packed and unfiltered, come out as small as
// optipng -o2 makes them at the best level up to 4 Mpixels and at the
// default beyond, which costs half the best's time on the largest: a
// 99-page strip (25 Mpixels) within 0.15 s, the largest picture of busy
// random cells within a second.
int CompressionLevel(long pixels) { return pixels <= (4L << 20) ? Z_BEST_COMPRESSION : Z_DEFAULT_COMPRESSION; }

// The colours a picture uses, in palette order, and each index's new place.
struct UsedColours {
    std::array<std::uint8_t, 16> newIndex{};
    std::string palette;  // PLTE's RGB triples
    int count = 0;
    bool sameIndices = false;  // the colours used are the palette's first ones: no index moves
};

UsedColours FindUsedColours(const IndexedImage& image) {
    // Looked for a block at a time, until all 16 are seen.
    std::array<std::uint8_t, 16> used{};
    constexpr std::size_t Block = 4096;
    for (std::size_t start = 0; start < image.pixels.size(); start += Block) {
        const std::size_t end = std::min(image.pixels.size(), start + Block);
        for (std::size_t i = start; i < end; ++i) used[image.pixels[i] & 15] = 1;
        if (std::all_of(used.begin(), used.end(), [](std::uint8_t seen) { return seen != 0; })) break;
    }
    UsedColours colours;
    for (int index = 0; index < 16; ++index) {
        if (!used[index]) continue;
        colours.newIndex[index] = static_cast<std::uint8_t>(colours.count++);
        const std::uint32_t rgb = image.palette[index];
        colours.palette.push_back(static_cast<char>(rgb >> 16));
        colours.palette.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        colours.palette.push_back(static_cast<char>(rgb & 0xFF));
    }
    colours.sameIndices =
        colours.count > 0 && colours.newIndex[colours.count - 1] == colours.count - 1 && used[colours.count - 1] != 0;
    if (colours.count == 0) {  // a picture of no pixels still has a colour
        colours.count = 1;
        colours.palette.assign(3, '\0');
    }
    return colours;
}

// One row as PNG filter type 0 (none) and `bits` a pixel, the leftmost pixel
// in the high bits of each byte.
void PackRow(const std::uint8_t* pixels, int width, int bits, const std::array<std::uint8_t, 16>& newIndex,
             bool sameIndices, std::uint8_t* out) {
    *out++ = 0;
    if (bits == 4 && sameIndices) {  // the usual case, two pixels a byte
        for (int x = 0; x + 1 < width; x += 2)
            *out++ = static_cast<std::uint8_t>((pixels[x] & 15) << 4 | (pixels[x + 1] & 15));
        if (width % 2 != 0) *out = static_cast<std::uint8_t>((pixels[width - 1] & 15) << 4);
        return;
    }
    unsigned byte = 0;
    int filled = 0;
    for (int x = 0; x < width; ++x) {
        byte = byte << bits | newIndex[pixels[x] & 15];
        filled += bits;
        if (filled == 8) {
            *out++ = static_cast<std::uint8_t>(byte);
            byte = 0;
            filled = 0;
        }
    }
    if (filled > 0) *out = static_cast<std::uint8_t>(byte << (8 - filled));
}

}  // namespace

std::string EncodePng(const IndexedImage& image) {
    // The fewest bits a pixel that tell the colours used apart.
    const UsedColours colours = FindUsedColours(image);
    const int bits = colours.count <= 2 ? 1 : colours.count <= 4 ? 2 : 4;
    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.push_back(static_cast<char>(bits));
    header += std::string("\x03\x00\x00\x00", 4);  // palette, deflate, the one filter method, no interlace
    PutChunk(out, "IHDR", header);
    PutChunk(out, "PLTE", colours.palette);

    // Rows are packed a batch at a time into deflate, so that the picture is
    // never held twice. They are left unfiltered: the per-row filters (by
    // the smallest sum of absolute differences) make pictures of text cells
    // a tenth to a quarter larger, since deflate finds a glyph's rows and
    // cells again far better than their differences.
    z_stream stream{};
    if (deflateInit2(&stream, CompressionLevel(static_cast<long>(image.width) * image.height), Z_DEFLATED, 15, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("cannot compress the picture");
    }
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(image.width) * bits + 7) / 8;
    const int batchRows = static_cast<int>(std::max<std::size_t>(1, 65536 / rowBytes));
    std::vector<std::uint8_t> rows(rowBytes * batchRows);
    std::string packed;
    char buffer[65536];
    for (int y = 0; y <= image.height;) {
        const int count = std::min(batchRows, image.height - y);
        for (int i = 0; i < count; ++i) {
            PackRow(&image.pixels[static_cast<std::size_t>(y + i) * image.width], image.width, bits, colours.newIndex,
                    colours.sameIndices, &rows[rowBytes * i]);
        }
        y += count;
        const bool last = y == image.height;
        stream.next_in = rows.data();
        stream.avail_in = static_cast<uInt>(rowBytes * count);
        int result = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                throw std::runtime_error("cannot compress the picture");
            }
            packed.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0 || (last && result != Z_STREAM_END));
        if (last) break;
    }
    deflateEnd(&stream);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    return out;
}

}  // namespace art
