// A PNG of 16-colour pixels (one palette index a pixel).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;         // palette indices, row-major
    std::array<std::uint32_t, 16> palette{};  // 0xRRGGBB
};

std::string EncodePng(const IndexedImage& image);

}  // namespace art
