// The pages' own deflate encoder: what it writes zlib's inflate (as the
// browser's DecompressionStream("deflate-raw") has it) reads back exactly,
// and so does the tools' own reader, which refuses damaged data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make/deflate.h"

#if defined(STRIP_TEST_ZLIB)
#include <zlib.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of a fixed pseudo-random sequence.
Bytes Noise(std::size_t size, std::uint32_t seed) {
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return bytes;
}

Bytes Repeated(const Bytes& part, int times) {
    Bytes bytes;
    for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// Text-art-like cells: a character and an attribute each, in runs and
// repeats with noise between.
Bytes Cells(std::size_t size) {
    Bytes bytes(size);
    const Bytes noise = Noise(size, 7);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] =
            i % 2 == 0 ? static_cast<std::uint8_t>(0xB0 + (noise[i] % 4)) : static_cast<std::uint8_t>((i / 160) % 16);
    return bytes;
}

#if defined(STRIP_TEST_ZLIB)
// zlib's raw inflate of the data, or nothing where it refuses it.
bool ZlibInflate(const Bytes& packed, Bytes& out) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) return false;
    out.clear();
    stream.next_in = const_cast<Bytes::value_type*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::uint8_t buffer[16384];
    int result;
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    } while (result == Z_OK);
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}
#endif

TEST(Deflate, RoundTripsThroughZlibAndItsOwnReader) {
    Bytes everyByte(256);
    for (int i = 0; i < 256; ++i) everyByte[i] = static_cast<std::uint8_t>(i);
    const Bytes window = Noise(32768, 3);
    struct Case {
        const char* what;
        Bytes data;
        double mostRatio;  // the packed size at most this part of the input's (0: not checked)
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one byte", {0x41}, 0},
        {"two bytes", {0x00, 0xFF}, 0},
        {"every byte value", everyByte, 0},
        {"a run of one byte", Bytes(100000, 0x20), 0.01},
        {"a run of a cell", Repeated({0x20, 0x07}, 50000), 0.01},
        {"noise", Noise(100000, 1), 1.001},
        {"a megabyte of cells", Cells(1 << 20), 0.5},
        // The same 32 KiB again: every match at the window's farthest distance.
        {"repeats at the window's end", Repeated(window, 3), 0.4},
        // One byte more a period: the repeats are just out of reach.
        {"repeats past the window", Repeated(Noise(32769, 4), 2), 1.001},
        {"longest matches", Repeated(Noise(258, 5), 400), 0.05},
    };
    for (const Case& c : cases) {
        const Bytes packed = art::Deflate(c.data);
        EXPECT_EQ(art::Deflate(c.data), packed) << c.what << ": the same bytes each time";
        if (c.mostRatio > 0) {
            EXPECT_LE(packed.size(), c.data.size() * c.mostRatio + 64) << c.what;
        }
        Bytes back;
        ASSERT_TRUE(art::Inflate(packed, back, c.data.size())) << c.what;
        EXPECT_EQ(back, c.data) << c.what;
#if defined(STRIP_TEST_ZLIB)
        ASSERT_TRUE(ZlibInflate(packed, back)) << c.what;
        EXPECT_EQ(back, c.data) << c.what;
#endif
    }
}

TEST(Deflate, TheReaderRefusesDamagedData) {
    const Bytes noise = Noise(1000, 9);
    const Bytes packedNoise = art::Deflate(noise);
    const Bytes packedZeros = art::Deflate(Bytes(1000, 0));
    Bytes trailing = art::Deflate({'a', 'b', 'c'});
    trailing.push_back(0);
    struct Case {
        const char* what;
        Bytes packed;
        std::size_t limit;
    };
    const Case cases[] = {
        {"no data", {}, 100},
        {"block type 3", {0x07}, 100},
        {"a stored block's length and its complement disagree", {0x01, 0x05, 0x00, 0x00, 0x00}, 100},
        // Fixed codes: a match of 3 bytes at distance 1 before any byte.
        {"a distance before the start", {0x03, 0x02, 0x00}, 100},
        {"cut short", Bytes(packedNoise.begin(), packedNoise.end() - 10), 1000},
        {"a byte after the last block", trailing, 100},
        {"more than the limit", packedZeros, 999},
    };
    for (const Case& c : cases) {
        Bytes out;
        EXPECT_FALSE(art::Inflate(c.packed, out, c.limit)) << c.what;
#if defined(STRIP_TEST_ZLIB)
        if (c.limit != 999) {
            EXPECT_FALSE(ZlibInflate(c.packed, out)) << c.what << ": zlib refuses it too";
        }
#endif
    }
    Bytes out;
    EXPECT_TRUE(art::Inflate(packedZeros, out, 1000));
}

}  // namespace
