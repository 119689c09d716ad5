/*
 * Encodes an indexed picture as a PNG held in a string: the signature, then the IHDR, PLTE, IDAT
 * and IEND chunks, each framed by PutChunk. zlib supplies both the chunk checksums and the
 * compression.
 */
#include "tools/art/png_file.h"

#include <zlib.h>

#include <stdexcept>

namespace art {

namespace {

// Highest byte first, as PNG requires: 640 becomes 00 00 02 80.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    std::string typed = std::string(type, 4) + data;
    out += typed;
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string EncodePng(const IndexedImage& image) {
    std::string out = "\x89PNG\r\n\x1A\n";
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.height));
    // The explicit length matters: without it the string would end at the first zero byte.
    header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, palette, deflate, no filter method, no interlace
    PutChunk(out, "IHDR", header);
    std::string palette;
    for (std::uint32_t rgb : image.palette) {
        palette.push_back(static_cast<char>(rgb >> 16));
        palette.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        palette.push_back(static_cast<char>(rgb & 0xFF));
    }
    PutChunk(out, "PLTE", palette);
    std::string raw;
    raw.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // This extra byte before each row is why the reserve above counts width + 1.
        raw.push_back('\0');  // filter: none
        raw.append(reinterpret_cast<const char*>(&image.pixels[static_cast<std::size_t>(y) * image.width]),
                   static_cast<std::size_t>(image.width));
    }
    // compressBound gives the worst case, so the buffer is large enough; compress2 puts the real
    // size in packedSize, and the resize drops the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("cannot compress the picture");
    }
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", "");
    return out;
}

}  // namespace art
