/*
 * Turns an XBin file into a grid of cells. ImportXBin checks the header, then moves one offset
 * past the optional palette and font to the cells, and fills the grid in row order from raw pairs
 * or runs. The sections have no markers of their own, so each must be passed over by its exact
 * size or the cells are read from the wrong place. With options.replaceLooks a foreign palette or
 * font is skipped and noted in the result instead of refused.
 */
#include "tools/formats/xbin_reader.h"

#include "palette/vga_palette.h"
#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/formats/sauce.h"

namespace art {

namespace {

using namespace xbin;

// The VGA palette as an XBin file stores it: 6-bit red, green, blue.
std::string VgaPaletteBytes() {
    std::string bytes;
    for (std::uint32_t rgb : palette::Vga) {
        // A level of 255 becomes 63. ImportXBin compares these bytes with the file's, so the order
        // and the scaling must match the file's form exactly.
        for (std::uint8_t level : {palette::Red(rgb), palette::Green(rgb), palette::Blue(rgb)})
            bytes.push_back(static_cast<char>(level >> 2));
    }
    return bytes;
}

class CellReader {
public:
    // `data` is the whole file rather than the cells alone, so the position in the error message
    // counts from the file's start. The name is kept by reference and must outlive the reader.
    CellReader(std::string_view data, std::size_t at, const std::string& fileName)
        : data_(data), at_(at), fileName_(fileName) {}
    std::uint8_t Next() {
        if (at_ >= data_.size())
            throw ArtError(fileName_, "the cells end at byte " + std::to_string(at_) + ", before the image is full");
        return static_cast<std::uint8_t>(data_[at_++]);
    }

private:
    std::string_view data_;
    std::size_t at_;
    const std::string& fileName_;
};

}  // namespace

ImportedArt ImportXBin(std::string_view file, const std::string& fileName, const ImportOptions& options) {
    // The size is checked first because the header fields below are read at fixed places.
    if (file.size() < HeaderBytes || file.substr(0, Signature.size()) != Signature) {
        throw ArtError(fileName, "not an XBin file (it must start with \"XBIN\" and 1Ah)");
    }
    // Low byte first: 50h 00h is a width of 80. The casts keep bytes of 80h and up from turning
    // negative and filling the upper bits.
    const int width = static_cast<std::uint8_t>(file[5]) | static_cast<std::uint8_t>(file[6]) << 8;
    const int height = static_cast<std::uint8_t>(file[7]) | static_cast<std::uint8_t>(file[8]) << 8;
    const std::uint8_t flags = static_cast<std::uint8_t>(file[10]);
    // Comes before the grid is made, so that a size the check refuses is never allocated.
    CheckArtSize(width, height, fileName, "the XBin header gives");
    if ((flags & HasFont) && !options.replaceLooks)
        throw ArtError(fileName, "the XBin file carries its own font; the tools draw with the standard VGA font only");
    // Refused even with replaceLooks: the characters themselves would not fit a cell, not just
    // their shapes.
    if (flags & FiveTwelve)
        throw ArtError(fileName, "the XBin file uses 512 characters; a text-mode cell holds one of 256");
    std::size_t at = HeaderBytes;
    ImportedArt art;
    if (flags & HasPalette) {
        // A palette equal to the VGA's passes without a note. One that differs needs replaceLooks,
        // and one cut short is refused either way.
        if (file.size() < at + 48 || file.substr(at, 48) != VgaPaletteBytes()) {
            if (!options.replaceLooks || file.size() < at + 48)
                throw ArtError(fileName,
                               "the XBin file carries its own palette; the tools draw with the VGA palette only");
            art.ownPalette = true;
        }
        at += 48;
    }
    if (flags & HasFont) {
        // Only with replaceLooks: the font's glyphs are passed over.
        const std::size_t fontBytes = 256u * static_cast<std::uint8_t>(file[9]);
        if (file.size() < at + fontBytes) throw ArtError(fileName, "the XBin file ends inside its font");
        art.ownFont = true;
        at += fontBytes;
    }
    // The record supplies the texts alone; the size and the iCE colours come from the XBin header.
    if (const auto sauce = DecodeSauce(file)) art.info = sauce->info;
    art.iceColours = flags & NonBlink;
    art.cells = CellGrid(width, height);
    CellReader in(file, at, fileName);
    std::size_t next = 0;
    const std::size_t total = art.cells.cells.size();
    while (next < total) {
        if (!(flags & Compressed)) {
            const std::uint8_t character = in.Next();
            art.cells.cells[next++] = Cell{character, in.Next()};
            continue;
        }
        const std::uint8_t count = in.Next();
        // Six bits hold the length less one, so a run has 1 to 64 cells. A count byte of C9h is a
        // SameCell run of 10.
        const std::size_t length = (count & 0x3F) + 1u;
        // Checked before anything is stored, so the loop below cannot write past the grid. A run
        // may go on into the next row, as only the image's end is tested.
        if (next + length > total) {
            throw ArtError(fileName, "a run of " + std::to_string(length) + " cells goes past the end of the image");
        }
        const auto kind = static_cast<RunKind>(count & 0xC0);
        std::uint8_t character = 0, attribute = 0;
        // What the run shares is read once, here; what differs is read cell by cell in the loop. A
        // Literal run shares nothing and reads both there, the character first.
        if (kind == SameCharacter || kind == SameCell) character = in.Next();
        if (kind == SameAttribute || kind == SameCell) attribute = in.Next();
        for (std::size_t k = 0; k < length; ++k) {
            Cell& cell = art.cells.cells[next++];
            cell.character = kind == SameCharacter || kind == SameCell ? character : in.Next();
            cell.attribute = kind == SameAttribute || kind == SameCell ? attribute : in.Next();
        }
    }
    return art;
}

}  // namespace art
