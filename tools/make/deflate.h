// Raw deflate (the compressed data format of RFC 1951, without a zlib or
// gzip wrapper), written and read by the tools themselves: the one-file
// pages carry their program and their program data in it, and the browser
// reads it with DecompressionStream("deflate-raw"). The maker page runs the
// same encoder in WebAssembly, so that its pages are byte for byte those of
// artc make: the output depends on the input alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

// The input as raw deflate: LZ77 over the 32 KiB window with hash chains and
// lazy matching, each block in dynamic Huffman codes, the fixed codes or
// stored, whichever is shortest.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& data);

// Raw deflate read back into `out`: false where the data is damaged (a bad
// block type, code or distance, data cut short or bytes after the last
// block) or would give more than `limit` bytes.
bool Inflate(const std::vector<std::uint8_t>& packed, std::vector<std::uint8_t>& out, std::size_t limit);

}  // namespace art
