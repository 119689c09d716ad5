#include "tools/formats/ans_reader.h"

#include <algorithm>
#include <vector>

#include "palette/vga_palette.h"
#include "tools/common/art_error.h"
#include "tools/common/art_limits.h"
#include "tools/formats/sauce.h"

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

// The screen the art is drawn on. Erases cost the same however large the
// screen has grown: each written cell carries a stamp, every erase takes the
// next one, and a cell shows the blank of the newest erase that covers it
// when that erase is newer than the cell. ED is one erase of everything; each
// row keeps its EL 2 and its EL 0 and EL 1 forms in two stacks, from which a
// newer erase drops the ones it covers. Cells() works the erases out once.
class AnsiCanvas {
public:
    AnsiCanvas(int width, int leastRows, const std::string& fileName)
        : width_(width),
          maxRows_(static_cast<int>(std::min<long>(MaxArtRows, MaxArtCells / width))),
          fileName_(fileName) {
        if (leastRows > 0) Reach(leastRows - 1, 0);
        drawnRows_ = leastRows;
    }

    void Put(std::uint8_t character, std::size_t offset) {
        if (column_ >= width_) {
            column_ = 0;
            row_ = std::min(row_ + 1, maxRows_);
        }
        Reach(row_, offset);
        const std::size_t at = static_cast<std::size_t>(row_) * width_ + column_;
        cells_[at] = Cell{character, Attribute()};
        stamps_[at] = clock_;
        ++column_;
    }
    void CarriageReturn() { column_ = 0; }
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
        display_ = Erase{++clock_, 0, Cell{0x20, Attribute()}};
        row_ = 0;
        column_ = 0;
    }
    // EL 0: from the cursor to the end of the line (DOS's only form); 1: from
    // the start to the cursor; 2: the whole line.
    void EraseLine(int mode, std::size_t offset) {
        Reach(row_, offset);
        RowErases& row = rows_[static_cast<std::size_t>(row_)];
        if (row.display != display_.stamp) row = RowErases{display_.stamp, {}, {}, {}};  // all older than the ED
        const Erase erase{++clock_, static_cast<std::uint16_t>(Column()), Cell{0x20, Attribute()}};
        if (mode == 2) {
            row.whole = erase;
            row.toEnd.clear();
            row.fromStart.clear();
        } else if (mode == 0) {
            while (!row.toEnd.empty() && row.toEnd.back().column >= erase.column) row.toEnd.pop_back();
            row.toEnd.push_back(erase);
        } else {
            while (!row.fromStart.empty() && row.fromStart.back().column <= erase.column) row.fromStart.pop_back();
            row.fromStart.push_back(erase);
        }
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
        for (int r = 0; r < drawnRows_; ++r) {
            const RowErases& row = rows_[static_cast<std::size_t>(r)];
            const bool current = row.display == display_.stamp;
            const std::ptrdiff_t toEndCount = current ? static_cast<std::ptrdiff_t>(row.toEnd.size()) : 0;
            std::ptrdiff_t toEnd = -1;  // the last EL 0 that reaches the column: columns rise up the stack
            std::ptrdiff_t fromStart = current ? static_cast<std::ptrdiff_t>(row.fromStart.size()) - 1 : -1;
            for (int c = 0; c < width_; ++c) {
                const Erase* newest = current && row.whole.stamp > display_.stamp ? &row.whole : &display_;
                while (toEnd + 1 < toEndCount && row.toEnd[static_cast<std::size_t>(toEnd + 1)].column <= c) ++toEnd;
                if (toEnd >= 0 && row.toEnd[static_cast<std::size_t>(toEnd)].stamp > newest->stamp)
                    newest = &row.toEnd[static_cast<std::size_t>(toEnd)];
                while (fromStart >= 0 && row.fromStart[static_cast<std::size_t>(fromStart)].column < c) --fromStart;
                if (fromStart >= 0 && row.fromStart[static_cast<std::size_t>(fromStart)].stamp > newest->stamp)
                    newest = &row.fromStart[static_cast<std::size_t>(fromStart)];
                const std::size_t at = static_cast<std::size_t>(r) * width_ + c;
                grid.cells[at] = stamps_[at] >= newest->stamp ? cells_[at] : newest->blank;
            }
        }
        return grid;
    }

private:
    struct Erase {
        std::uint32_t stamp = 0;  // 0: none
        std::uint16_t column = 0;
        Cell blank;
    };
    struct RowErases {
        std::uint32_t display = 0;     // the ED these erases follow; after another they no longer count
        Erase whole;                   // the last EL 2
        std::vector<Erase> toEnd;      // EL 0 from its column: columns rising, newest last
        std::vector<Erase> fromStart;  // EL 1 up to its column: columns falling, newest last
    };

    std::uint8_t Attribute() const {
        const int front = reverse_ ? background_ : foreground_;
        const int back = reverse_ ? foreground_ : background_;
        return static_cast<std::uint8_t>(front | (bold_ ? 0x08 : 0) | (back << 4) | (blink_ ? 0x80 : 0));
    }

    void Reach(int row, std::size_t offset) {
        if (row >= maxRows_) {
            throw ArtError(fileName_, "byte " + std::to_string(offset) + ": the art runs past row " +
                                          WithThousands(maxRows_) + ", the limit for " + std::to_string(width_) +
                                          "-column art");
        }
        const std::size_t needed = static_cast<std::size_t>(row + 1) * width_;
        if (cells_.size() < needed) {
            cells_.resize(needed);
            stamps_.resize(needed, 0);  // never written: the newest erase's blank, else a white-on-black space
            rows_.resize(static_cast<std::size_t>(row) + 1);
        }
        drawnRows_ = std::max(drawnRows_, row + 1);
    }

    int width_;
    int maxRows_;
    const std::string& fileName_;
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> stamps_;  // the clock when each cell was written
    std::vector<RowErases> rows_;
    std::uint32_t clock_ = 1;                // one more at every erase
    Erase display_{1, 0, Cell{0x20, 0x07}};  // the last ED; before any, the screen the art starts on
    int drawnRows_ = 0;
    int row_ = 0, column_ = 0;  // column_ == width_: the line is full, the next character wraps
    int savedRow_ = 0, savedColumn_ = 0;
    int foreground_ = 7, background_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false;
};

// The escape sequence at `at`; returns the offset after it.
std::size_t Sequence(std::string_view data, std::size_t at, AnsiCanvas& canvas, const std::string& fileName) {
    auto fail = [&](std::size_t end, const std::string& why) -> std::size_t {
        throw ArtError(fileName, "byte " + std::to_string(at) + ": " + Shown(data.substr(at, end - at)) + ": " + why);
    };
    if (at + 1 >= data.size()) fail(at + 1, "the file ends inside an escape sequence");
    if (data[at + 1] != '[') fail(at + 2, "only ESC [ sequences belong in art files");
    std::size_t i = at + 2;
    char marker = 0;  // a private form: ESC [ ? 7 h
    if (i < data.size() && (data[i] == '?' || data[i] == '=' || data[i] == '>' || data[i] == '<')) marker = data[i++];
    int parameters[65];  // the first 64 and the last; the others are read and dropped
    std::size_t count = 0;
    int value = -1;
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), MaxParameter);
        } else if (c == ';') {
            if (count < 64) parameters[count++] = value < 0 ? 0 : value;
            value = -1;
        } else {
            break;
        }
    }
    if (i >= data.size()) fail(i, "the file ends inside an escape sequence");
    const auto final = static_cast<unsigned char>(data[i]);
    if (final < 0x40 || final > 0x7E) fail(i + 1, "not a complete escape sequence");
    if (value >= 0 || count == 0) parameters[count++] = value < 0 ? 0 : value;
    const std::size_t end = i + 1;
    const long times = std::max(1, parameters[0]);
    if (marker) {
        if ((final == 'h' || final == 'l') && count == 1 && (parameters[0] == 7 || parameters[0] == 25)) return end;
        fail(end, "a terminal mode that art cannot carry");
    }
    switch (final) {
        case 'm':
            for (std::size_t p = 0; p < count; ++p) {
                if (!canvas.Sgr(parameters[p]))
                    fail(end, "SGR " + std::to_string(parameters[p]) + " has no text-mode colour or attribute");
            }
            break;
        case 'A': canvas.MoveTo(canvas.Row() - times, canvas.Column()); break;
        case 'B': canvas.MoveTo(canvas.Row() + times, canvas.Column()); break;
        case 'C': canvas.MoveTo(canvas.Row(), canvas.Column() + times); break;
        case 'D': canvas.MoveTo(canvas.Row(), canvas.Column() - times); break;
        case 'H':
        case 'f': canvas.MoveTo(times - 1, std::max(1, count > 1 ? parameters[1] : 1) - 1); break;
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
            CheckArtSize(parts.record->tinfo1 > 0 ? parts.record->tinfo1 : PageWidth, parts.record->tinfo2, fileName,
                         "the SAUCE record gives");
            if (parts.record->tinfo1 > 0) width = parts.record->tinfo1;
            leastRows = parts.record->tinfo2;
            TakeDisplayFlags(*parts.record, art);
        }
    }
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
