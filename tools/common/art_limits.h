// The largest art the tools take in. Every real art file fits: the archives'
// art is 80 to a few hundred columns wide and at most a few thousand rows
// long; the widest strip is 99 pages. Sizes are checked against these
// before anything is allocated.
#pragma once

#include <cstddef>
#include <string>

namespace art {

constexpr std::size_t MaxInputBytes = 8u << 20;   // 8 MiB: an art file
constexpr std::size_t MaxSourceBytes = 1u << 20;  // 1 MiB: a page source or strip list (a page is about 25 KB at most)
constexpr int MaxArtWidth = 8000;                 // columns: a strip of 99 whole pages is 7,920
constexpr int MaxStripPages = 99;                 // pages a strip list may name
constexpr int MaxArtRows = 20000;
constexpr long MaxArtCells = 4L << 20;        // 4,194,304 cells, 8 MiB of cell bytes
constexpr long MaxPicturePixels = 32L << 20;  // 33,554,432 pixels in a picture

// Throws ArtError(`file`, ...) naming the size found and the limit when a
// `width` x `height` piece of art is larger than the tools take; `where`
// says what gave the size ("the SAUCE record gives", "the XBin header gives").
void CheckArtSize(long width, long height, const std::string& file, const std::string& where);

// Throws ArtError(`file`, ...) naming the size and the limit when a file of
// `bytes` is larger than `maxBytes`: checked before the file is read.
void CheckFileSize(unsigned long long bytes, std::size_t maxBytes, const std::string& file);

// "1,234,567"
std::string WithThousands(long long value);

}  // namespace art
