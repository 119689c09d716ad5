/*
 * Unpacks the page records into the working pages, then interleaves those row by row into the one
 * strip that DrawView reads.
 */
#include "viewer/strip.h"

#include "console/screen.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

void CopyBytes(std::uint8_t* to, const std::uint8_t* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

}  // namespace

void BuildStrip(const ViewerConfig& config) {
    console::ClearScreen();
    HideCursor();

    for (int page = 0; page < config.pageCount; ++page)
        CopyBytes(config.workingPages[page], config.pageRecords + page * PageRecordBytes + PageHeaderBytes, PageBytes);

    // The column counts must add up to stripWidth, or rows would leave gaps or overlap.
    const int stripRowBytes = 2 * config.stripWidth;
    for (int row = 0; row < PageDepth; ++row) {
        // Byte position within the strip row: after a page giving 50 columns, the next starts at
        // 100.
        int start = 0;
        for (int page = 0; page < config.pageCount; ++page) {
            const int bytes = 2 * config.pageColumns[page];
            CopyBytes(config.strip + row * stripRowBytes + start, config.workingPages[page] + row * PageRowBytes,
                      bytes);
            start += bytes;
        }
    }
}

}  // namespace viewer
