// Joins the pages side by side into the strip: each page gives the left part
// of every row that its column count asks for.
#include "console/console.h"
#include "viewer/viewer.h"

namespace {

void CopyBytes(std::uint8_t* to, const std::uint8_t* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

}  // namespace

void BuildStrip(const ViewerConfig& config) {
    ClearScreen();
    HideCursor();

    // The header words are not read: every record is an 80 x 25 page.
    for (int page = 0; page < config.pageCount; ++page)
        CopyBytes(config.workingPages[page], config.pageRecords + page * PageRecordBytes + PageHeaderBytes,
                  PageBytes);

    const int stripRowBytes = 2 * config.stripWidth;
    for (int row = 0; row < PageDepth; ++row) {
        int start = 0;
        for (int page = 0; page < config.pageCount; ++page) {
            const int bytes = 2 * config.pageColumns[page];
            CopyBytes(config.strip + row * stripRowBytes + start, config.workingPages[page] + row * PageRowBytes,
                      bytes);
            start += bytes;
        }
    }
}
