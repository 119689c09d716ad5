/*
 * Carries a made program's values into and out of the data block that a built kit program holds,
 * and makes new programs by writing over that block. Encoding first runs KitProgramProblem and
 * then measures the art against the kit's capacity, so a block is filled only from values that
 * passed both. Reading settles marker, layout version and capacity in CapacityOfBlock before it
 * uses the rest of the header, because the place of the page records depends on the capacity.
 * MakeFromKit joins the two directions: it finds the single block, encodes for the capacity found
 * there and puts the bytes back at the same offset.
 */
#include "tools/make/kit_image.h"

#include <algorithm>
#include <cstring>

#include "programs/kit/kit_block.h"
#include "programs/kit/kit_rules.h"
#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "viewer/page_format.h"
#include "viewer/viewer_config.h"

namespace art {

namespace {

using viewer::PageDepth;
using viewer::PageRecordBytes;
using viewer::PageWidth;

// Low byte first, whatever the host's own order: 4006 (0FA6h) in two bytes becomes A6h 0Fh. Bits
// above `count` bytes are dropped, and the vector must already reach to at + count.
void PutBytes(std::vector<std::uint8_t>& bytes, int at, long value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// The result is 0 to 65535, so a field that can be negative has to be narrowed to 16 bits by the
// caller, as DecodeKitBlock does with the view offset. Callers check the size first.
int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

// Low word first, the order PutBytes writes: E8h 03h 01h 00h reads as 1000 + 65536 = 66536.
long Long(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<long>(Word(bytes, at)) | (static_cast<long>(Word(bytes, at + 2)) << 16);
}

std::string Pages(long pages) { return WithThousands(pages) + (pages == 1 ? " page" : " pages") + " of 80 x 25"; }

}  // namespace

// The columns describe one row of pages and hold for every row, so the sum is not multiplied by
// pagesDown: 80, 80 and 40 give 200.
int KitProgram::StripWidth() const {
    int width = 0;
    for (std::uint8_t columns : pageColumns) width += columns;
    return width;
}

int KitProgram::PageCount() const { return static_cast<int>(pageColumns.size()) * pagesDown; }

// Art narrower than a page counts as 80 columns wide, because its page records have the full
// width: 40 x 50 counts as 4,000 cells, not 2,000.
long KitProgram::Cells() const { return static_cast<long>(std::max(StripWidth(), PageWidth)) * rows; }

KitProgram KitProgramOfConfig(const viewer::ViewerConfig& config, const std::string& name) {
    KitProgram program;
    program.name = name;
    // The configuration's credit line starts with its length byte, so the text begins at index 1.
    program.credit.assign(config.creditLine + 1, config.creditLine + 1 + config.creditLine[0]);
    program.pageColumns.assign(config.pageColumns, config.pageColumns + viewer::PagesAcrossOf(config));
    program.pagesDown = viewer::PageRowsOf(config);
    program.rows = viewer::ArtRowsOf(config);
    program.pageRecords.assign(config.pageRecords, config.pageRecords + config.pageCount * PageRecordBytes);
    program.panStep = config.panStep;
    program.maxViewOffset = config.maxViewOffset;
    program.iceColours = config.iceColours;
    return program;
}

std::string CapacityWords(KitCapacity capacity) {
    return WithThousands(capacity.maxCells) + " cells (80 x " + WithThousands(capacity.maxCells / PageWidth) + " or " +
           WithThousands(capacity.maxCells / PageDepth) + " x 25) in " + Pages(capacity.maxPages);
}

// Returns the first problem found, and the later checks lean on the earlier ones: the grid has
// pages before the records are measured against it, and the strip is at least 80 wide before
// StripWidth() - PageWidth serves as an upper bound, which therefore cannot be negative.
std::string KitProgramProblem(const KitProgram& program) {
    if (!kit::GoodName(program.name.data(), static_cast<long>(program.name.size())))
        return "the name is not 1 to 64 of A-Z a-z 0-9 . _ - (a portable file name), starting with neither - nor .";
    switch (kit::CreditLineFault(program.credit.data(), static_cast<long>(program.credit.size()))) {
        case kit::CreditFault::TooLong: return "the credit line is longer than 79 characters";
        case kit::CreditFault::Unprintable:
            return "the credit line holds a control character (07h, 08h, 0Ah, 0Dh or 1Ah)";
        case kit::CreditFault::None: break;
    }
    if (program.pageColumns.empty() || program.pagesDown < 1) return "the program has no pages";
    if (program.PageCount() > kit::MostPages) return "the program has more than 255 pages";
    if (program.pageRecords.size() != static_cast<std::size_t>(program.PageCount()) * PageRecordBytes)
        return "the page records do not match the page count";
    for (std::uint8_t columns : program.pageColumns)
        if (columns < 1 || columns > PageWidth) return "a page gives 1 to 80 columns";
    if (program.StripWidth() < PageWidth) return "the strip is narrower than 80 columns";
    // The last row of pages must hold at least one row of art: 3 rows of pages take 51 to 75 rows.
    // The lower bound of 25 means that a single row of pages takes exactly 25.
    if (program.rows < PageDepth || program.rows > PageDepth * program.pagesDown ||
        program.rows <= PageDepth * (program.pagesDown - 1))
        return "the rows do not match the rows of pages";
    if (program.panStep < 1 || program.panStep > PageWidth) return "the pan step is not 1 to 80";
    // The view shows 80 columns from its offset on, so a strip of 200 columns allows offsets 0 to
    // 120.
    if (program.maxViewOffset < 0 || program.maxViewOffset > program.StripWidth() - PageWidth)
        return "the highest view offset lies outside the strip";
    return "";
}

std::vector<std::uint8_t> EncodeKitBlock(const KitProgram& program, KitCapacity capacity, const std::string& where) {
    if (const std::string problem = KitProgramProblem(program); !problem.empty()) throw ArtError(where, problem);
    const int pages = program.PageCount();
    // Pages and cells are separate limits. Art of 81 x 26 has only 2,106 cells but needs 2 x 2 = 4
    // pages, so it can run out of pages with cells to spare.
    if (pages > capacity.maxPages || program.Cells() > capacity.maxCells)
        throw ArtError(where, "the art is " + WithThousands(program.StripWidth()) + " x " +
                                  WithThousands(program.rows) + " (" + WithThousands(program.Cells()) + " cells in " +
                                  Pages(pages) + "); this program holds at most " + CapacityWords(capacity));

    // Sized for the kit's whole capacity, not for this art, and zeroed, so that the space after
    // short texts and the records of unused pages holds zeros.
    std::vector<std::uint8_t> block(kit::BlockBytes(capacity.maxPages), 0);
    std::memcpy(block.data(), kit::Marker, kit::MarkerBytes);
    PutBytes(block, kit::VersionAt, kit::LayoutVersion, 2);
    // The kit's own capacity goes back in, not the art's size: a reader works out from it where
    // the records start.
    PutBytes(block, kit::MaxPagesAt, capacity.maxPages, 2);
    PutBytes(block, kit::MaxCellsAt, capacity.maxCells, 4);
    PutBytes(block, kit::PageCountAt, pages, 2);
    PutBytes(block, kit::PagesDownAt, program.pagesDown, 2);
    PutBytes(block, kit::StripWidthAt, program.StripWidth(), 2);
    PutBytes(block, kit::RowsAt, program.rows, 2);
    PutBytes(block, kit::PanStepAt, program.panStep, 2);
    PutBytes(block, kit::MaxViewOffsetAt, program.maxViewOffset, 2);
    block[kit::FlagsAt] = program.iceColours ? kit::IceColoursFlag : 0;
    // Both texts are stored as a length byte and then the characters. KitProgramProblem has
    // already held the credit line to 79 and the name to 64, so each length fits its byte.
    block[kit::CreditAt] = static_cast<std::uint8_t>(program.credit.size());
    std::copy(program.credit.begin(), program.credit.end(), block.begin() + kit::CreditAt + 1);
    block[kit::NameAt] = static_cast<std::uint8_t>(program.name.size());
    std::copy(program.name.begin(), program.name.end(), block.begin() + kit::NameAt + 1);
    std::copy(program.pageColumns.begin(), program.pageColumns.end(), block.begin() + kit::PageColumnsAt);
    std::copy(program.pageRecords.begin(), program.pageRecords.end(),
              block.begin() + kit::RecordsAt(capacity.maxPages));
    return block;
}

KitCapacity CapacityOfBlock(const std::vector<std::uint8_t>& block, const std::string& where) {
    // Only the marker and the two version bytes are asked for at first, so a block of another
    // layout gets the message about its version even when it is shorter than this layout's header.
    if (block.size() < static_cast<std::size_t>(kit::MarkerBytes) + 2 ||
        std::memcmp(block.data(), kit::Marker, kit::MarkerBytes) != 0)
        throw ArtError(where, "no kit program data block");
    if (const int version = Word(block, kit::VersionAt); version != kit::LayoutVersion)
        throw ArtError(where, "the kit program's data block has layout version " + std::to_string(version) +
                                  "; this artc reads version " + std::to_string(kit::LayoutVersion) +
                                  " only: use the kit programs that came with it");
    if (block.size() < static_cast<std::size_t>(kit::HeaderBytes)) throw ArtError(where, "no kit program data block");
    const KitCapacity capacity{Word(block, kit::MaxPagesAt), Long(block, kit::MaxCellsAt)};
    // At least one full page of cells, and no more than the pages can hold: a kit of 4 pages may
    // give 2,000 to 8,000.
    if (capacity.maxPages < 1 || capacity.maxPages > kit::MostPages || capacity.maxCells < kit::PageCells ||
        capacity.maxCells > capacity.maxPages * kit::PageCells)
        throw ArtError(where, "the kit program's data block gives an impossible capacity");
    return capacity;
}

KitProgram DecodeKitBlock(const std::vector<std::uint8_t>& block, const std::string& where) {
    const KitCapacity capacity = CapacityOfBlock(block, where);
    // Reaching to the first record covers the header and the page columns that are read below.
    if (block.size() < static_cast<std::size_t>(kit::RecordsAt(capacity.maxPages)))
        throw ArtError(where, "the kit program's data block is cut short");
    KitProgram program;
    const int pages = Word(block, kit::PageCountAt);
    program.pagesDown = Word(block, kit::PagesDownAt);
    // pagesDown is tested for zero before it divides. The pages must fill whole rows: 7 pages in 2
    // rows are refused.
    if (pages > capacity.maxPages || program.pagesDown < 1 || pages % program.pagesDown != 0)
        throw ArtError(where, "the kit program's data block gives an impossible grid of pages");
    // Only the used records must be there, since a made .COM file ends after them.
    if (block.size() < static_cast<std::size_t>(kit::UsedBlockBytes(capacity.maxPages, pages)))
        throw ArtError(where, "the kit program's data block is cut short");
    const int across = pages / program.pagesDown;
    program.pageColumns.assign(block.begin() + kit::PageColumnsAt, block.begin() + kit::PageColumnsAt + across);
    const auto records = block.begin() + kit::RecordsAt(capacity.maxPages);
    program.pageRecords.assign(records, records + pages * PageRecordBytes);
    program.rows = Word(block, kit::RowsAt);
    program.panStep = Word(block, kit::PanStepAt);
    // The offset is a signed word: without the cast, a stored -1 (FFFFh) would read as 65535.
    program.maxViewOffset = static_cast<std::int16_t>(Word(block, kit::MaxViewOffsetAt));
    program.iceColours = (block[kit::FlagsAt] & kit::IceColoursFlag) != 0;
    // The length byte comes from the file, so it is held to the field's capacity; a damaged one
    // would otherwise pull the following fields into the text. The name gets the same treatment.
    const int creditLength = std::min<int>(block[kit::CreditAt], kit::CreditCapacity);
    program.credit.assign(block.begin() + kit::CreditAt + 1, block.begin() + kit::CreditAt + 1 + creditLength);
    const int nameLength = std::min<int>(block[kit::NameAt], kit::NameCapacity);
    program.name.assign(block.begin() + kit::NameAt + 1, block.begin() + kit::NameAt + 1 + nameLength);
    return program;
}

FoundKitBlock FindKitBlock(const std::vector<std::uint8_t>& file, const std::string& where) {
    const auto marker = std::begin(kit::Marker);
    const auto markerEnd = marker + kit::MarkerBytes;
    auto found = std::search(file.begin(), file.end(), marker, markerEnd);
    if (found == file.end()) throw ArtError(where, "not a kit program: it holds no data block");
    // The search goes on one byte after the first find. With a second marker in the file there
    // would be no telling which block the program reads.
    if (std::search(found + 1, file.end(), marker, markerEnd) != file.end())
        throw ArtError(where, "not a kit program: it holds more than one data block");
    FoundKitBlock result;
    result.offset = static_cast<std::size_t>(found - file.begin());
    const std::size_t rest = file.size() - result.offset;
    // Copies the header alone, or less where the file ends inside it; CapacityOfBlock then refuses
    // the short piece.
    const std::vector<std::uint8_t> header(
        found, found + static_cast<std::ptrdiff_t>(std::min<std::size_t>(rest, kit::HeaderBytes)));
    result.capacity = CapacityOfBlock(header, where);
    // When no more than one full block remains from the marker on, the block counts as the end of
    // the file. A file already cut after its used records counts too.
    result.endsFile = rest <= static_cast<std::size_t>(kit::BlockBytes(result.capacity.maxPages));
    const long pages = Word(header, kit::PageCountAt);
    if (pages > result.capacity.maxPages ||
        rest < static_cast<std::size_t>(kit::UsedBlockBytes(result.capacity.maxPages, pages)))
        throw ArtError(where, "not a kit program: its data block is cut short");
    return result;
}

std::vector<std::uint8_t> MakeFromKit(const std::vector<std::uint8_t>& kit, const KitProgram& program,
                                      const std::string& where) {
    const FoundKitBlock found = FindKitBlock(kit, where);
    // Encoding for the capacity found in the kit keeps the record positions those of the block
    // being replaced.
    std::vector<std::uint8_t> block = EncodeKitBlock(program, found.capacity, where);
    const auto at = kit.begin() + static_cast<std::ptrdiff_t>(found.offset);
    if (found.endsFile) {
        // The file ends after the program's records; the program clears the
        // rest of its block at start.
        block.resize(kit::UsedBlockBytes(found.capacity.maxPages, program.PageCount()));
        std::vector<std::uint8_t> made(kit.begin(), at);
        made.insert(made.end(), block.begin(), block.end());
        return made;
    }
    // Here more of the file follows the block, so it is overwritten in place: the length stays the
    // same and nothing after the block moves.
    std::vector<std::uint8_t> made = kit;
    std::copy(block.begin(), block.end(), made.begin() + static_cast<std::ptrdiff_t>(found.offset));
    return made;
}

}  // namespace art
