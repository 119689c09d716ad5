/*
 * Builds an XBin file in memory: header, compressed rows, SAUCE record. ExportXBin hands each row
 * to CompressRow, which looks for runs with RunOf and holds back the cells that fit none, to write
 * them together as literals. The layout and the run kinds come from the reader's header, so both
 * sides must change together.
 */
#include "tools/formats/xbin_writer.h"

#include <algorithm>
#include <vector>

#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"

namespace art {

namespace {

using namespace xbin;

// Keeps the low 16 bits, so a width or height must not be above 65535.
void PutWord(std::string& out, int word) {
    out.push_back(static_cast<char>(word & 0xFF));
    out.push_back(static_cast<char>((word >> 8) & 0xFF));
}

// Counts the cells from `at` on that match the one there, itself included: at least 1, at most
// RunLength. `at` must lie inside the row.
int RunOf(const std::vector<Cell>& row, std::size_t at, bool (*same)(const Cell&, const Cell&)) {
    int length = 1;
    while (length < RunLength && at + length < row.size() && same(row[at], row[at + length])) ++length;
    return length;
}

void CompressRow(std::string& out, const std::vector<Cell>& row) {
    auto sameCell = [](const Cell& a, const Cell& b) { return a == b; };
    auto sameCharacter = [](const Cell& a, const Cell& b) { return a.character == b.character; };
    auto sameAttribute = [](const Cell& a, const Cell& b) { return a.attribute == b.attribute; };
    std::size_t at = 0;
    // The cells from literalStart up to `at` are passed but not yet written.
    std::size_t literalStart = 0;
    auto flushLiteral = [&](std::size_t upTo) {
        while (literalStart < upTo) {
            // One count byte covers 64 cells at most, so 70 waiting cells go out as runs of 64 and
            // 6.
            const std::size_t length = std::min<std::size_t>(RunLength, upTo - literalStart);
            out.push_back(static_cast<char>(Literal | (length - 1)));
            for (std::size_t k = literalStart; k < literalStart + length; ++k) {
                out.push_back(static_cast<char>(row[k].character));
                out.push_back(static_cast<char>(row[k].attribute));
            }
            literalStart += length;
        }
    };
    while (at < row.size()) {
        const int cells = RunOf(row, at, sameCell);
        const int characters = RunOf(row, at, sameCharacter);
        const int attributes = RunOf(row, at, sameAttribute);
        // The least lengths that save bytes. Two equal cells take 3 bytes instead of 4. Three
        // cells with one character take 1 + 1 + 3 = 5 instead of 6, while two would take 4 either
        // way.
        if (cells >= 2 || characters >= 3 || attributes >= 3) {
            // The waiting cells lie before this run, so they must be written before it.
            flushLiteral(at);
            // Equal cells share both halves, so `cells` is never the greatest alone: this kind
            // wins when no other run reaches farther. With 2 equal cells but 5 of one character,
            // the SameCharacter run of 5 is taken.
            if (cells >= 2 && cells >= characters && cells >= attributes) {
                out.push_back(static_cast<char>(SameCell | (cells - 1)));
                out.push_back(static_cast<char>(row[at].character));
                out.push_back(static_cast<char>(row[at].attribute));
                at += cells;
            } else if (characters >= attributes) {
                out.push_back(static_cast<char>(SameCharacter | (characters - 1)));
                out.push_back(static_cast<char>(row[at].character));
                for (int k = 0; k < characters; ++k) out.push_back(static_cast<char>(row[at + k].attribute));
                at += characters;
            } else {
                out.push_back(static_cast<char>(SameAttribute | (attributes - 1)));
                out.push_back(static_cast<char>(row[at].attribute));
                for (int k = 0; k < attributes; ++k) out.push_back(static_cast<char>(row[at + k].character));
                at += attributes;
            }
            literalStart = at;
        } else {
            ++at;
        }
    }
    // Writes what still waits at the row's end; nothing when the row closed with a run.
    flushLiteral(row.size());
}

}  // namespace

std::string ExportXBin(const CellGrid& cells, const ArtInfo& info) {
    std::string out(Signature);
    PutWord(out, cells.width);
    PutWord(out, cells.height);
    out.push_back(16);
    // With no palette, font or NonBlink bit, the cells follow the header directly.
    out.push_back(static_cast<char>(Compressed));
    for (int row = 0; row < cells.height; ++row) {
        const auto first = cells.cells.begin() + static_cast<std::ptrdiff_t>(row) * cells.width;
        // Each row is compressed alone, so no run crosses from one row into the next.
        CompressRow(out, std::vector<Cell>(first, first + cells.width));
    }
    SauceRecord sauce;
    sauce.info = info;
    sauce.dataType = SauceXBin;
    // Must come last, since the record's file size is the length of `out` at this point.
    AppendSauce(out, sauce);
    return out;
}

}  // namespace art
