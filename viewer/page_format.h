// The stored page images: 80 x 25 cells of two bytes (character, then
// attribute), kept as records of three little-endian header words (width,
// depth, length of the cell data: 80, 25, 4000) and the 4000 cell bytes.
// Freestanding, so the host's art tools share it with the engine.
#pragma once

namespace viewer {

constexpr int PageWidth = 80;
constexpr int PageDepth = 25;
constexpr int PageRowBytes = 2 * PageWidth;
constexpr int PageBytes = PageRowBytes * PageDepth;  // 4000
constexpr int PageHeaderBytes = 6;                   // width, depth, length: never read by the viewer
constexpr int PageRecordBytes = PageHeaderBytes + PageBytes;

}  // namespace viewer
