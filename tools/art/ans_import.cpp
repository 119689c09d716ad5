/*
 * Turns ANSI art into a grid of cells by playing its bytes on a simulated text screen. ImportAns
 * takes the width and least height from the SAUCE record, if it describes character data, and
 * walks the art bytes: escape sequences go to Sequence, which acts on an AnsiCanvas and returns
 * the offset to go on from, while other bytes move the cursor or are drawn. The canvas creates
 * rows as they are touched, and those rows become the result. A sequence or row that does not fit
 * throws ArtError, so no partial art comes back.
 */
#include "tools/art/ans_import.h"

#include <algorithm>
#include <vector>

#include "palette/vga_palette.h"
#include "tools/art/art_error.h"
#include "tools/art/art_limits.h"
#include "tools/art/sauce.h"

namespace art {

namespace {

constexpr std::uint8_t Escape = 0x1B;
constexpr int MaxParameter = 99999;  // larger numbers saturate here

// The sequence as a person would type it: "ESC[38;5;9m", cut after 32 bytes.
std::string Shown(std::string_view sequence) {
    std::string text = "ESC";
    const std::string_view rest = sequence.substr(1, 32);
    text.append(rest);
    if (sequence.size() > 33) text += "...";
    return text;
}

// Cursor, colours and cells of the simulated screen. cells_ holds whole rows and grows in Reach
// alone, so code that touches a cell must call Reach for its row first.
class AnsiCanvas {
public:
    // MaxArtRows and MaxArtCells both bound the height, so wide art may get fewer rows; `width` is
    // a divisor here and must not be 0. Only a reference to fileName is kept, so the string must
    // outlive the canvas.
    AnsiCanvas(int width, int leastRows, const std::string& fileName)
        : width_(width),
          maxRows_(static_cast<int>(std::min<long>(MaxArtRows, MaxArtCells / width))),
          fileName_(fileName) {
        if (leastRows > 0) Reach(leastRows - 1, 0);
        drawnRows_ = leastRows;
    }

    void Put(std::uint8_t character, std::size_t offset) {
        // The wrap waits for the next character. At width 80 the 80th character leaves column_ at
        // 80, so a CR LF right after it moves down one row; wrapping at once would leave an empty
        // row between.
        if (column_ >= width_) {
            column_ = 0;
            row_ = std::min(row_ + 1, maxRows_);
        }
        Reach(row_, offset);
        At(row_, column_) = Cell{character, Attribute()};
        ++column_;
    }
    void CarriageReturn() { column_ = 0; }
    // Also returns to column 0, so lines ended by a bare line feed start at the left. No row is
    // created here, so trailing line ends add no height.
    void LineFeed() {
        column_ = 0;
        row_ = std::min(row_ + 1, maxRows_);
    }
    // Moves saturate: the row stops one past the last the tools allow (a
    // character put there is refused), the column at the screen's edges.
    void MoveTo(long row, long column) {
        row_ = static_cast<int>(std::clamp<long>(row, 0, maxRows_));
        column_ = static_cast<int>(std::clamp<long>(column, 0, width_ - 1));
    }
    long Row() const { return row_; }
    // A full line reports its last column, so moves start there: after 80 characters at width 80,
    // one step left lands on column 78.
    long Column() const { return std::min(column_, width_ - 1); }
    void Save() {
        savedRow_ = row_;
        savedColumn_ = column_;
    }
    void Restore() {
        row_ = savedRow_;
        column_ = savedColumn_;
    }

    // What DOS does for every ED: the whole screen blank in the current colour, the cursor home.
    void EraseDisplay() {
        // Kept in fill_ as well, so that rows Reach creates later get the same blank. The height
        // already reached stays.
        fill_ = Cell{0x20, Attribute()};
        std::fill(cells_.begin(), cells_.end(), fill_);
        row_ = 0;
        column_ = 0;
    }
    // EL 0: from the cursor to the end of the line (DOS's only form); 1: from
    // the start to the cursor; 2: the whole line.
    void EraseLine(int mode, std::size_t offset) {
        Reach(row_, offset);
        const int column = static_cast<int>(Column());
        const int from = mode == 0 ? column : 0;
        const int to = mode == 1 ? column + 1 : width_;
        for (int c = from; c < to; ++c) At(row_, c) = Cell{0x20, Attribute()};
    }

    // Returns false for a parameter that has no text-mode meaning.
    bool Sgr(int p) {
        if (p == 0) {
            foreground_ = 7;
            background_ = 0;
            bold_ = blink_ = reverse_ = false;
        } else if (p == 1)
            bold_ = true;
        else if (p == 22)
            bold_ = false;
        else if (p == 5 || p == 6)
            blink_ = true;
        else if (p == 25)
            blink_ = false;
        else if (p == 7)
            reverse_ = true;
        else if (p == 27)
            reverse_ = false;
        else if (p >= 30 && p <= 37)
            foreground_ = palette::AnsiOfPc[p - 30];
        else if (p == 39)
            foreground_ = 7;
        else if (p >= 40 && p <= 47)
            background_ = palette::AnsiOfPc[p - 40];
        else if (p == 49)
            background_ = 0;
        else if (p >= 90 && p <= 97) {
            // A bright colour is the plain colour plus bold, so a later 37 stays bright until 0 or
            // 22 clears bold_.
            foreground_ = palette::AnsiOfPc[p - 90];
            bold_ = true;
        } else if (p >= 100 && p <= 107) {
            background_ = palette::AnsiOfPc[p - 100];
            blink_ = true;
        } else {
            return false;
        }
        return true;
    }

    CellGrid Cells() const {
        CellGrid grid(width_, drawnRows_);
        std::copy(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(grid.cells.size()), grid.cells.begin());
        return grid;
    }

private:
    std::uint8_t Attribute() const {
        // Reverse swaps the two colours but leaves bold with the front and blink with the back: 7
        // on 0 with bold and reverse gives 0 | 0x08 | 0x70 = 0x78.
        const int front = reverse_ ? background_ : foreground_;
        const int back = reverse_ ? foreground_ : background_;
        return static_cast<std::uint8_t>(front | (bold_ ? 0x08 : 0) | (back << 4) | (blink_ ? 0x80 : 0));
    }
    Cell& At(int row, int column) { return cells_[static_cast<std::size_t>(row) * width_ + column]; }

    void Reach(int row, std::size_t offset) {
        if (row >= maxRows_) {
            throw ArtError(fileName_, "byte " + std::to_string(offset) + ": the art runs past row " +
                                          WithThousands(maxRows_) + ", the limit for " + std::to_string(width_) +
                                          "-column art");
        }
        const std::size_t needed = static_cast<std::size_t>(row + 1) * width_;
        if (cells_.size() < needed) cells_.resize(needed, fill_);
        drawnRows_ = std::max(drawnRows_, row + 1);
    }

    int width_;
    int maxRows_;
    const std::string& fileName_;
    std::vector<Cell> cells_;
    int drawnRows_ = 0;
    int row_ = 0, column_ = 0;  // column_ == width_: the line is full, the next character wraps
    int savedRow_ = 0, savedColumn_ = 0;
    Cell fill_{0x20, 0x07};
    int foreground_ = 7, background_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false;
};

// The escape sequence at `at`; returns the offset after it.
std::size_t Sequence(std::string_view data, std::size_t at, AnsiCanvas& canvas, const std::string& fileName) {
    // Never returns, so the code after each call relies on its check having passed, such as the
    // read of data[at + 1] after the size test.
    auto fail = [&](std::size_t end, const std::string& why) -> std::size_t {
        throw ArtError(fileName, "byte " + std::to_string(at) + ": " + Shown(data.substr(at, end - at)) + ": " + why);
    };
    if (at + 1 >= data.size()) fail(at + 1, "the file ends inside an escape sequence");
    if (data[at + 1] != '[') fail(at + 2, "only ESC [ sequences belong in art files");
    std::size_t i = at + 2;
    char marker = 0;  // a private form: ESC [ ? 7 h
    if (i < data.size() && (data[i] == '?' || data[i] == '=' || data[i] == '>' || data[i] == '<')) marker = data[i++];
    std::vector<int> parameters;
    // -1 marks a parameter without digits. Before a ';' it counts as 0, so "ESC[;5H" gives 0 and
    // 5; after the last ';' it is left out.
    int value = -1;
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            // Saturating at each digit keeps the sum within int: at most 99999 * 10 + 9.
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), MaxParameter);
        } else if (c == ';') {
            if (parameters.size() < 64) parameters.push_back(value < 0 ? 0 : value);
            value = -1;
        } else {
            break;
        }
    }
    if (i >= data.size()) fail(i, "the file ends inside an escape sequence");
    const auto final = static_cast<unsigned char>(data[i]);
    if (final < 0x40 || final > 0x7E) fail(i + 1, "not a complete escape sequence");
    // An empty list becomes a single 0, so parameters[0] below exists and "ESC[m" resets the
    // colours.
    if (value >= 0 || parameters.empty()) parameters.push_back(value < 0 ? 0 : value);
    const std::size_t end = i + 1;
    const long count = std::max(1, parameters[0]);
    if (marker) {
        if ((final == 'h' || final == 'l') && parameters.size() == 1 && (parameters[0] == 7 || parameters[0] == 25))
            return end;
        fail(end, "a terminal mode that art cannot carry");
    }
    switch (final) {
        case 'm':
            for (int p : parameters) {
                // Sgr knows no 38, so "ESC[38;5;9m" fails there, before its 5 could be taken for
                // blink.
                if (!canvas.Sgr(p)) fail(end, "SGR " + std::to_string(p) + " has no text-mode colour or attribute");
            }
            break;
        case 'A': canvas.MoveTo(canvas.Row() - count, canvas.Column()); break;
        case 'B': canvas.MoveTo(canvas.Row() + count, canvas.Column()); break;
        case 'C': canvas.MoveTo(canvas.Row(), canvas.Column() + count); break;
        case 'D': canvas.MoveTo(canvas.Row(), canvas.Column() - count); break;
        case 'H':
        // Positions in the file count from 1, those of the canvas from 0: "ESC[5;10H" goes to row
        // 4, column 9.
        case 'f': canvas.MoveTo(count - 1, std::max(1, parameters.size() > 1 ? parameters[1] : 1) - 1); break;
        case 'J': canvas.EraseDisplay(); break;
        case 'K':
            if (parameters[0] > 2) fail(end, "no such erase");
            canvas.EraseLine(parameters[0], at);
            break;
        case 's': canvas.Save(); break;
        case 'u': canvas.Restore(); break;
        default: fail(end, "a sequence that art cannot carry");
    }
    return end;
}

}  // namespace

ImportedArt ImportAns(std::string_view file, const std::string& fileName) {
    ImportedArt art;
    int width = PageWidth;
    int leastRows = 0;
    const SauceParts parts = SplitSauce(file);
    std::string_view data = parts.art;
    if (parts.record) {
        art.info = parts.record->info;
        art.comments = parts.comments;
        if (parts.record->dataType == SauceCharacterData) {
            // A tinfo1 of 0 gives no width, so PageWidth is checked and kept. The check comes
            // before the canvas creates tinfo2 rows.
            CheckArtSize(parts.record->tinfo1 > 0 ? parts.record->tinfo1 : PageWidth, parts.record->tinfo2, fileName,
                         "the SAUCE record gives");
            if (parts.record->tinfo1 > 0) width = parts.record->tinfo1;
            leastRows = parts.record->tinfo2;
            TakeDisplayFlags(*parts.record, art);
        }
    }
    // The art stops at the first such byte even without a SAUCE record, so that byte is never
    // drawn.
    const std::size_t end = data.find(EndOfFileByte);
    if (end != std::string_view::npos) data = data.substr(0, end);
    AnsiCanvas canvas(width, leastRows, fileName);
    std::size_t i = 0;
    while (i < data.size()) {
        const auto byte = static_cast<std::uint8_t>(data[i]);
        if (byte == Escape) {
            i = Sequence(data, i, canvas, fileName);
            continue;
        }
        if (byte == '\r')
            canvas.CarriageReturn();
        else if (byte == '\n')
            canvas.LineFeed();
        else
            canvas.Put(byte, i);
        ++i;
    }
    art.cells = canvas.Cells();
    return art;
}

}  // namespace art
