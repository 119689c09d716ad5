// .ANS in: a small terminal that understands what art files use: SGR colour,
// cursor moves and positions, CR and LF, wrap at the SAUCE width.
#include <algorithm>
#include <vector>

#include "tools/art/ansi_colours.h"
#include "tools/art/art_error.h"
#include "tools/art/art_files.h"
#include "tools/art/sauce.h"

namespace art {

namespace {

constexpr int MaxRows = 10000;

class AnsiCanvas {
public:
    AnsiCanvas(int width, int fixedHeight) : width_(width), fixedHeight_(fixedHeight) {}

    void Put(std::uint8_t character, std::size_t offset, const std::string& fileName) {
        if (column_ >= width_) {
            column_ = 0;
            ++row_;
        }
        Reach(row_, offset, fileName);
        rows_[row_][column_] = Cell{character, attribute_};
        ++column_;
    }
    void CarriageReturn() { column_ = 0; }
    void LineFeed() {
        column_ = 0;
        ++row_;
    }
    void MoveTo(int row, int column) {
        row_ = std::max(0, row);
        column_ = std::clamp(column, 0, width_ - 1);
    }
    int Row() const { return row_; }
    int Column() const { return std::min(column_, width_ - 1); }

    void Sgr(const std::vector<int>& parameters, std::size_t offset, const std::string& fileName) {
        for (int p : parameters) {
            if (p == 0) attribute_ = 0x07;
            else if (p == 1) attribute_ |= 0x08;
            else if (p == 22) attribute_ &= ~0x08;
            else if (p == 5) attribute_ |= 0x80;
            else if (p == 25) attribute_ &= ~0x80;
            else if (p >= 30 && p <= 37) attribute_ = (attribute_ & 0xF8) | PcColourOfAnsi[p - 30];
            else if (p == 39) attribute_ = (attribute_ & 0xF8) | 0x07;
            else if (p >= 40 && p <= 47) attribute_ = (attribute_ & 0x8F) | (PcColourOfAnsi[p - 40] << 4);
            else if (p == 49) attribute_ &= 0x8F;
            else if (p >= 90 && p <= 97) attribute_ = (attribute_ & 0xF0) | 0x08 | PcColourOfAnsi[p - 90];
            else if (p >= 100 && p <= 107) attribute_ = (attribute_ & 0x0F) | 0x80 | (PcColourOfAnsi[p - 100] << 4);
            else throw ArtError(fileName, "byte " + std::to_string(offset) + ": unsupported SGR " + std::to_string(p));
        }
    }

    CellGrid Cells() const {
        const int height = fixedHeight_ > 0 ? fixedHeight_ : static_cast<int>(rows_.size());
        CellGrid grid(width_, height);
        for (int row = 0; row < static_cast<int>(rows_.size()) && row < height; ++row) {
            for (int column = 0; column < width_; ++column) grid.At(row, column) = rows_[row][column];
        }
        return grid;
    }

private:
    void Reach(int row, std::size_t offset, const std::string& fileName) {
        if ((fixedHeight_ > 0 && row >= fixedHeight_) || row >= MaxRows) {
            throw ArtError(fileName, "byte " + std::to_string(offset) + ": the art runs past its last row");
        }
        while (static_cast<int>(rows_.size()) <= row) rows_.emplace_back(width_, Cell{0x20, 0x07});
    }

    int width_;
    int fixedHeight_;
    std::vector<std::vector<Cell>> rows_;
    int row_ = 0;
    int column_ = 0;
    std::uint8_t attribute_ = 0x07;
};

// An escape sequence "ESC [ parameters final" starting at `at`; returns the
// offset after it.
std::size_t Escape(std::string_view data, std::size_t at, AnsiCanvas& canvas, const std::string& fileName) {
    if (at + 1 >= data.size() || data[at + 1] != '[') {
        throw ArtError(fileName, "byte " + std::to_string(at) + ": an escape that is not ESC [");
    }
    std::vector<int> parameters;
    int value = -1;
    std::size_t i = at + 2;
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
        } else if (c == ';') {
            parameters.push_back(value < 0 ? 0 : value);
            value = -1;
        } else {
            break;
        }
    }
    if (i >= data.size()) throw ArtError(fileName, "byte " + std::to_string(at) + ": the file ends inside an escape sequence");
    if (value >= 0 || parameters.empty()) parameters.push_back(value < 0 ? 0 : value);
    const char final = data[i];
    const int count = std::max(1, parameters[0]);
    switch (final) {
        case 'm': canvas.Sgr(parameters, at, fileName); break;
        case 'A': canvas.MoveTo(canvas.Row() - count, canvas.Column()); break;
        case 'B': canvas.MoveTo(canvas.Row() + count, canvas.Column()); break;
        case 'C': canvas.MoveTo(canvas.Row(), canvas.Column() + count); break;
        case 'D': canvas.MoveTo(canvas.Row(), canvas.Column() - count); break;
        case 'H':
        case 'f': canvas.MoveTo(count - 1, std::max(1, parameters.size() > 1 ? parameters[1] : 1) - 1); break;
        default:
            throw ArtError(fileName, "byte " + std::to_string(at) + ": unsupported escape sequence ending in '" +
                                         std::string(1, final) + "'");
    }
    return i + 1;
}

}  // namespace

ImportedArt ImportAns(std::string_view file, const std::string& fileName) {
    ImportedArt art;
    int width = 80;
    int height = 0;
    std::string_view data = file;
    if (const auto sauce = DecodeSauce(file)) {
        art.info = sauce->info;
        if (sauce->tinfo1 > 0) width = sauce->tinfo1;
        height = sauce->tinfo2;
        data = file.substr(0, std::min<std::size_t>(sauce->fileSize, file.size() - SauceBytes));
    }
    const std::size_t end = data.find(EndOfFileByte);
    if (end != std::string_view::npos) data = data.substr(0, end);
    AnsiCanvas canvas(width, height);
    std::size_t i = 0;
    while (i < data.size()) {
        const auto byte = static_cast<std::uint8_t>(data[i]);
        if (byte == 0x1B) {
            i = Escape(data, i, canvas, fileName);
            continue;
        }
        if (byte == '\r') canvas.CarriageReturn();
        else if (byte == '\n') canvas.LineFeed();
        else canvas.Put(byte, i, fileName);
        ++i;
    }
    art.cells = canvas.Cells();
    return art;
}

}  // namespace art
