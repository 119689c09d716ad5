/*
 * Shows art made of pages on the text screen and scrolls over it by keyboard. The page records are
 * unpacked into working pages, whose rows are joined into one wide strip of character and
 * attribute bytes. The key loop keeps a row and a column offset into that strip, and each redraw
 * copies a screen-sized window from there to video memory. The strip must be built before the
 * first draw.
 */
#include "viewer/art_view.h"

#include "console/console.h"
#include "platform/pc.h"
#include "platform/pc_addresses.h"
#include "viewer/key_bytes.h"
#include "viewer/viewer.h"

namespace viewer {

namespace {

void CopyBytes(std::uint8_t* to, const std::uint8_t* from, int count) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

// Takes an int so that a step may overshoot before it is cut back: offset 4 with a step of -8
// gives -4, hence 0.
std::int16_t Clamped(int value, int highest) {
    if (value < 0) return 0;
    if (value > highest) return static_cast<std::int16_t>(highest);
    return static_cast<std::int16_t>(value);
}

}  // namespace

void RunArtViewer(const ViewerConfig& config) {
    console::SaveBreakVector();
    console::ConsoleInit();
    // Art with bright backgrounds: attribute bit 7 is background intensity
    // for the run; EndProgram turns blink back on.
    if (config.iceColours) console::SetBlinking(false);
    BuildArt(config);
    ArtScrollLoop(config);
    ShowCredits(config);
    console::EndProgram(0);
}

void BuildArt(const ViewerConfig& config) {
    console::ClearScreen();
    HideCursor();

    for (int page = 0; page < config.pageCount; ++page)
        CopyBytes(config.workingPages[page], config.pageRecords + page * PageRecordBytes + PageHeaderBytes, PageBytes);

    const int stripRowBytes = 2 * config.stripWidth;
    const int across = PagesAcrossOf(config);
    const int rows = ArtRowsOf(config);
    // Pages lie in bands of `across`, numbered left to right and then down: with 3 across, the
    // second band starts at page 3. The first `across` entries of pageColumns set the widths for
    // every band, and only that many columns of a page's row are copied.
    for (int row = 0; row < rows; ++row) {
        const int firstPage = row / PageDepth * across;
        int start = 0;
        for (int column = 0; column < across; ++column) {
            const int bytes = 2 * config.pageColumns[column];
            CopyBytes(config.strip + row * stripRowBytes + start,
                      config.workingPages[firstPage + column] + row % PageDepth * PageRowBytes, bytes);
            start += bytes;
        }
    }
}

void ArtScrollLoop(const ViewerConfig& config) {
    const int maxRowOffset = MaxRowOffsetOf(config);
    std::int16_t rowOffset = 0;
    std::int16_t columnOffset = 0;
    std::uint8_t lastKey = 0;
    DrawView(config, rowOffset, columnOffset);
    while (lastKey != EscByte) {
        // Polls until a key arrives, then empties the queue; only the last byte read counts, so
        // repeats of a held key do not pile up behind the drawing.
        while (!console::KeyAvailable()) {
        }
        while (console::KeyAvailable()) lastKey = console::NextKeyByte();

        if (lastKey == LeftByte || lastKey == RightByte) {
            const int step = lastKey == LeftByte ? -config.panStep : config.panStep;
            columnOffset = Clamped(columnOffset + step, config.maxViewOffset);
            DrawView(config, rowOffset, columnOffset);
            continue;
        }
        // Art of 25 rows moves only with Left and Right, as a strip does.
        if (maxRowOffset == 0) continue;
        int toRow = rowOffset;
        int toColumn = columnOffset;
        switch (lastKey) {
            case UpByte: toRow = rowOffset - 1; break;
            case DownByte: toRow = rowOffset + 1; break;
            case PageUpByte: toRow = rowOffset - ViewRows; break;
            case PageDownByte: toRow = rowOffset + ViewRows; break;
            case HomeByte:
                toRow = 0;
                toColumn = 0;
                break;
            case EndByte:
                toRow = maxRowOffset;
                toColumn = config.maxViewOffset;
                break;
            default: continue;
        }
        // Only the row needs clamping: toColumn is the current offset, 0 or maxViewOffset. When
        // nothing moves, the redraw is skipped.
        toRow = Clamped(toRow, maxRowOffset);
        if (toRow == rowOffset && toColumn == columnOffset) continue;
        rowOffset = static_cast<std::int16_t>(toRow);
        columnOffset = static_cast<std::int16_t>(toColumn);
        DrawView(config, rowOffset, columnOffset);
    }
}

// The offsets are not checked here, so callers pass them already clamped. In a strip 160 columns
// wide, row 2 and column 10 start at byte 2 * 320 + 20 = 660; the source then advances by whole
// strip rows, the screen by its own.
void DrawView(const ViewerConfig& config, std::int16_t rowOffset, std::int16_t columnOffset) {
    const int stripRowBytes = 2 * config.stripWidth;
    const std::uint8_t* from = config.strip + rowOffset * stripRowBytes + 2 * columnOffset;
    for (int row = 0; row < ViewRows; ++row)
        pc::PokeBytes(pc::ColourTextSegment, static_cast<std::uint16_t>(row * ScreenRowBytes),
                      from + row * stripRowBytes, ScreenRowBytes);
}

}  // namespace viewer
