#include "tools/make/kit_image.h"

#include <algorithm>
#include <cstring>

#include "programs/kit/kit_block.h"
#include "programs/kit/kit_rules.h"
#include "tools/common/art_error.h"
#include "viewer/page_format.h"
#include "viewer/viewer_config.h"

namespace art {

namespace {

using viewer::PageRecordBytes;
using viewer::PageWidth;

void PutWord(std::vector<std::uint8_t>& bytes, int at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

int Word(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

std::string Columns(int columns) {
    return std::to_string(columns) + (columns == 1 ? " column" : " columns");
}

}  // namespace

int KitProgram::StripWidth() const {
    int width = 0;
    for (std::uint8_t columns : pageColumns) width += columns;
    return width;
}

KitProgram KitProgramOfConfig(const viewer::ViewerConfig& config, const std::string& name) {
    KitProgram program;
    program.name = name;
    program.credit.assign(config.creditLine + 1, config.creditLine + 1 + config.creditLine[0]);
    program.pageColumns.assign(config.pageColumns, config.pageColumns + config.pageCount);
    program.pageRecords.assign(config.pageRecords, config.pageRecords + config.pageCount * PageRecordBytes);
    program.panStep = config.panStep;
    program.maxViewOffset = config.maxViewOffset;
    program.iceColours = config.iceColours;
    return program;
}

std::string KitProgramProblem(const KitProgram& program) {
    if (!kit::GoodName(program.name.data(), static_cast<long>(program.name.size())))
        return "the name is not 1 to 8 of A-Z a-z 0-9 _ -";
    switch (kit::CreditLineFault(program.credit.data(), static_cast<long>(program.credit.size()))) {
        case kit::CreditFault::TooLong: return "the credit line is longer than 79 characters";
        case kit::CreditFault::Unprintable:
            return "the credit line holds a control character (07h, 08h, 0Ah, 0Dh or 1Ah)";
        case kit::CreditFault::None: break;
    }
    if (program.pageColumns.empty()) return "the program has no pages";
    if (program.pageRecords.size() != program.pageColumns.size() * PageRecordBytes)
        return "the page records do not match the page count";
    for (std::uint8_t columns : program.pageColumns)
        if (columns < 1 || columns > PageWidth) return "a page gives 1 to 80 columns";
    if (program.StripWidth() < PageWidth) return "the strip is narrower than 80 columns";
    if (program.panStep < 1 || program.panStep > PageWidth) return "the pan step is not 1 to 80";
    if (program.maxViewOffset < 0 || program.maxViewOffset > program.StripWidth() - PageWidth)
        return "the highest view offset lies outside the strip";
    return "";
}

std::vector<std::uint8_t> EncodeKitBlock(const KitProgram& program, KitCapacity capacity, const std::string& where) {
    if (const std::string problem = KitProgramProblem(program); !problem.empty()) throw ArtError(where, problem);
    const int pages = static_cast<int>(program.pageColumns.size());
    if (pages > capacity.maxPages || program.StripWidth() > capacity.maxStripWidth)
        throw ArtError(where, "the art is " + Columns(program.StripWidth()) + " (" + std::to_string(pages) +
                                  " pages); this program holds at most " + Columns(capacity.maxStripWidth) + " (" +
                                  std::to_string(capacity.maxPages) + " pages)");

    std::vector<std::uint8_t> block(kit::BlockBytes(capacity.maxPages), 0);
    std::memcpy(block.data(), kit::Marker, kit::MarkerBytes);
    PutWord(block, kit::VersionAt, kit::LayoutVersion);
    PutWord(block, kit::MaxPagesAt, capacity.maxPages);
    PutWord(block, kit::MaxStripWidthAt, capacity.maxStripWidth);
    PutWord(block, kit::PageCountAt, pages);
    PutWord(block, kit::StripWidthAt, program.StripWidth());
    PutWord(block, kit::PanStepAt, program.panStep);
    PutWord(block, kit::MaxViewOffsetAt, program.maxViewOffset);
    block[kit::FlagsAt] = program.iceColours ? kit::IceColoursFlag : 0;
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
    if (block.size() < static_cast<std::size_t>(kit::HeaderBytes) ||
        std::memcmp(block.data(), kit::Marker, kit::MarkerBytes) != 0)
        throw ArtError(where, "no kit program data block");
    if (Word(block, kit::VersionAt) != kit::LayoutVersion)
        throw ArtError(where, "the kit program's data block has layout version " +
                                  std::to_string(Word(block, kit::VersionAt)) + ", not " +
                                  std::to_string(kit::LayoutVersion));
    KitCapacity capacity{Word(block, kit::MaxPagesAt), Word(block, kit::MaxStripWidthAt)};
    if (capacity.maxPages < 1 || capacity.maxPages > kit::MostPages || capacity.maxStripWidth < PageWidth ||
        capacity.maxStripWidth > capacity.maxPages * PageWidth)
        throw ArtError(where, "the kit program's data block gives an impossible capacity");
    return capacity;
}

KitProgram DecodeKitBlock(const std::vector<std::uint8_t>& block, const std::string& where) {
    const KitCapacity capacity = CapacityOfBlock(block, where);
    KitProgram program;
    const int pages = Word(block, kit::PageCountAt);
    if (pages > capacity.maxPages ||
        block.size() < static_cast<std::size_t>(kit::RecordsAt(capacity.maxPages) + pages * PageRecordBytes))
        throw ArtError(where, "the kit program's data block is cut short");
    program.pageColumns.assign(block.begin() + kit::PageColumnsAt, block.begin() + kit::PageColumnsAt + pages);
    const auto records = block.begin() + kit::RecordsAt(capacity.maxPages);
    program.pageRecords.assign(records, records + pages * PageRecordBytes);
    program.panStep = Word(block, kit::PanStepAt);
    program.maxViewOffset = static_cast<std::int16_t>(Word(block, kit::MaxViewOffsetAt));
    program.iceColours = (block[kit::FlagsAt] & kit::IceColoursFlag) != 0;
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
    if (std::search(found + 1, file.end(), marker, markerEnd) != file.end())
        throw ArtError(where, "not a kit program: it holds more than one data block");
    FoundKitBlock result;
    result.offset = static_cast<std::size_t>(found - file.begin());
    const std::vector<std::uint8_t> header(found, found + std::min<std::ptrdiff_t>(file.end() - found, kit::HeaderBytes));
    result.capacity = CapacityOfBlock(header, where);
    if (file.size() - result.offset < static_cast<std::size_t>(kit::BlockBytes(result.capacity.maxPages)))
        throw ArtError(where, "not a kit program: its data block is cut short");
    return result;
}

std::vector<std::uint8_t> MakeFromKit(const std::vector<std::uint8_t>& kit, const KitProgram& program,
                                      const std::string& where) {
    const FoundKitBlock found = FindKitBlock(kit, where);
    const std::vector<std::uint8_t> block = EncodeKitBlock(program, found.capacity, where);
    std::vector<std::uint8_t> made = kit;
    std::copy(block.begin(), block.end(), made.begin() + static_cast<std::ptrdiff_t>(found.offset));
    return made;
}

}  // namespace art
