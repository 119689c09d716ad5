/*
 * Builds page records whose cells encode their own position, puts them into a copy of a program's
 * configuration, and works out which cell belongs at a strip position. Records and expected values
 * both come from CellOf, so a test can compare what the viewer drew without reading the records
 * back.
 */
#include "tests/engine/fixture_pages.h"

namespace fixture {

std::vector<std::uint8_t> PageRecords(int pageCount) {
    std::vector<std::uint8_t> records(static_cast<std::size_t>(pageCount * viewer::PageRecordBytes));
    for (int page = 0; page < pageCount; ++page) {
        std::uint8_t* record = records.data() + page * viewer::PageRecordBytes;
        record[0] = 0xFF;  // width, depth and length that must not be read
        record[1] = 0x01;
        record[2] = 0x03;
        for (int row = 0; row < viewer::PageDepth; ++row)
            for (int column = 0; column < viewer::PageWidth; ++column) {
                const std::uint16_t cell = CellOf(page, row, column);
                // Character byte first, then attribute, as in text memory: page 1, row 2, column 3
                // is 0x2203, stored as 03 22.
                record[viewer::PageHeaderBytes + row * viewer::PageRowBytes + 2 * column] =
                    static_cast<std::uint8_t>(cell);
                record[viewer::PageHeaderBytes + row * viewer::PageRowBytes + 2 * column + 1] =
                    static_cast<std::uint8_t>(cell >> 8);
            }
    }
    return records;
}

FixtureProgram WithFixturePages(const viewer::ViewerConfig& program) {
    FixtureProgram fixture{PageRecords(program.pageCount), program};
    // Points into the vector's own buffer. Moving the object keeps that buffer, but a copy's
    // config would still point at the original's records.
    fixture.config.pageRecords = fixture.records.data();
    return fixture;
}

// Walks the pages from the left, taking off each width. If the first page gives 80 columns, x = 85
// is column 5 of page 1. x must lie inside the strip, since nothing else ends the walk.
std::uint16_t StripCell(const viewer::ViewerConfig& config, int row, int x) {
    int page = 0;
    while (x >= config.pageColumns[page]) x -= config.pageColumns[page++];
    return CellOf(page, row, x);
}

}  // namespace fixture
