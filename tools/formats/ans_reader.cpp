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
constexpr char MusicEnd = 0x0E;      // ends the text of ANSI music
constexpr int MaxParameter = 99999;  // larger numbers saturate here
constexpr const char* Unsupported = "an unsupported sequence, which art cannot carry";

// The 256-colour palette's entries past the 16: the 6 x 6 x 6 cube from 16,
// the 24 greys from 232.
std::uint32_t Colour256(int entry) {
    if (entry >= 232) {
        const auto grey = static_cast<std::uint32_t>(8 + 10 * (entry - 232));
        return grey << 16 | grey << 8 | grey;
    }
    static constexpr std::uint32_t Levels[6] = {0, 95, 135, 175, 215, 255};
    const int cube = entry - 16;
    return Levels[cube / 36] << 16 | Levels[cube / 6 % 6] << 8 | Levels[cube % 6];
}

// The VGA colour (attribute order) nearest to `rgb` among the first `colours`; the lower on a tie.
int NearestVga(std::uint32_t rgb, int colours) {
    int best = 0;
    long bestDistance = -1;
    for (int colour = 0; colour < colours; ++colour) {
        const std::uint32_t vga = palette::Vga[static_cast<std::size_t>(colour)];
        const long red = palette::Red(rgb) - palette::Red(vga), green = palette::Green(rgb) - palette::Green(vga),
                   blue = palette::Blue(rgb) - palette::Blue(vga);
        const long distance = red * red + green * green + blue * blue;
        if (bestDistance < 0 || distance < bestDistance) {
            best = colour;
            bestDistance = distance;
        }
    }
    return best;
}

// What the reader takes in place of what a cell cannot hold, by kind.
struct SequenceLosses {
    long colours = 0;  // taken as the nearest VGA colour
    long music = 0;    // pieces of ANSI music skipped
    long modes = 0;    // terminal mode settings skipped
};

// The sequence as a person would type it: "ESC[38;5;9m", cut after 32 bytes.
std::string Shown(std::string_view sequence) {
    std::string text = "ESC";
    const std::string_view rest = sequence.substr(1, 32);
    text.append(rest);
    if (sequence.size() > 33) text += "...";
    return text;
}

// The screen the art is drawn on, with DOS's line rule: writing the last
// column moves the cursor to the start of the next row at once. Erases cost the same however large the
// screen has grown: each written cell carries a stamp, every erase takes the
// next one, and a cell shows the blank of the newest erase that covers it
// when that erase is newer than the cell. ED is one erase of everything; each
// row keeps its EL 2 and its EL 0 and EL 1 forms in two stacks, from which a
// newer erase drops the ones it covers. Cells() works the erases out once.
class AnsiCanvas {
public:
    AnsiCanvas(int width, int leastRows, bool iceColours, const std::string& fileName)
        : width_(width),
          maxRows_(static_cast<int>(std::min<long>(MaxArtRows, MaxArtCells / width))),
          fileName_(fileName),
          ice_(iceColours),
          iceAtLastPut_(iceColours) {
        if (leastRows > 0) Reach(leastRows - 1, 0);
        drawnRows_ = leastRows;
    }

    void Put(std::uint8_t character, std::size_t offset) {
        Reach(row_, offset);
        const std::size_t at = static_cast<std::size_t>(row_) * width_ + column_;
        cells_[at] = Cell{character, Attribute()};
        stamps_[at] = clock_;
        iceAtLastPut_ = ice_;
        if (++column_ == width_) LineFeed();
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
    long Column() const { return column_; }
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

    // iCE colours as the art is drawn: the setting in force at its last
    // character is the art's (a switch after it, as a terminal's restore at
    // the end, changes no cell).
    void SetIce(bool on) { ice_ = on; }
    bool IceColours() const { return iceAtLastPut_; }

    // A colour of the 256 or of 24 bits as the nearest VGA colour a cell can
    // show: a foreground any of the 16 (the bright half as bold), a
    // background the first 8, or with iCE colours the 16 (the bright half
    // as bit 7). Returns whether the colour is that VGA colour exactly.
    bool NearestColour(bool foreground, std::uint32_t rgb) {
        const int colour = NearestVga(rgb, foreground || ice_ ? 16 : 8);
        if (foreground) {
            foreground_ = colour & 7;
            bold_ = colour >= 8;
        } else {
            background_ = colour & 7;
            if (ice_) blink_ = colour >= 8;
        }
        return palette::Vga[static_cast<std::size_t>(colour)] == rgb;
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
    int row_ = 0, column_ = 0;  // column_ below width_ always; row_ up to maxRows_
    int savedRow_ = 0, savedColumn_ = 0;
    int foreground_ = 7, background_ = 0;
    bool bold_ = false, blink_ = false, reverse_ = false;
    bool ice_, iceAtLastPut_;
};

// The escape sequence at `at`; returns the offset after it. Sequences a
// cell cannot hold are taken as near as they go (colours) or skipped (music,
// terminal modes) and counted in `losses`; with `strict` the first of them is
// refused instead. Every byte is looked at once.
std::size_t Sequence(std::string_view data, std::size_t at, AnsiCanvas& canvas, const std::string& fileName,
                     bool strict, SequenceLosses& losses) {
    auto fail = [&](std::size_t end, const std::string& why) -> std::size_t {
        throw ArtError(fileName, "byte " + std::to_string(at) + ": " + Shown(data.substr(at, end - at)) + ": " + why);
    };
    auto lose = [&](long& count, std::size_t end, const char* what, const char* instead) {
        if (strict) fail(end, std::string(what) + "; without --strict it is " + instead);
        ++count;
    };
    auto colour = [&](bool foreground, std::uint32_t rgb, std::size_t end) {
        if (!canvas.NearestColour(foreground, rgb))
            lose(losses.colours, end, "a colour outside the VGA palette", "taken as the nearest VGA colour");
    };
    if (at + 1 >= data.size()) fail(at + 1, "the file ends inside an escape sequence");
    if (data[at + 1] != '[') fail(at + 2, "only ESC [ sequences belong in art files");
    // ECMA-48's form: parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, a final byte 40h-7Eh.
    std::size_t i = at + 2;
    char marker = 0;  // a private form: ESC [ ? 7 h
    if (i < data.size() && data[i] >= 0x3C && data[i] <= 0x3F) marker = data[i++];
    int parameters[65];  // the first 64 and the last; the others are read and dropped
    std::size_t count = 0;
    int value = -1;
    bool unusual = false;  // a colon, a marker past the first byte or an intermediate byte: no form art uses
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (c >= '0' && c <= '9') {
            value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), MaxParameter);
        } else if (c == ';') {
            if (count < 64) parameters[count++] = value < 0 ? 0 : value;
            value = -1;
        } else if (c >= 0x3A && c <= 0x3F) {
            unusual = true;
        } else {
            break;
        }
    }
    for (; i < data.size() && data[i] >= 0x20 && data[i] <= 0x2F; ++i) unusual = true;
    if (i >= data.size()) fail(i, "the file ends inside an escape sequence");
    const auto final = static_cast<unsigned char>(data[i]);
    if (final < 0x40 || final > 0x7E) fail(i + 1, "not a complete escape sequence");
    const bool bare = i == at + 2;  // nothing between the bracket and the final byte
    if (value >= 0 || count == 0) parameters[count++] = value < 0 ? 0 : value;
    const std::size_t end = i + 1;
    if (unusual) fail(end, Unsupported);
    const long times = std::max(1, parameters[0]);
    if (bare && (final == 'M' || final == 'N')) {  // ANSI music: its text runs to 0Eh
        const std::size_t close = data.find(MusicEnd, end);
        if (close == std::string_view::npos) fail(data.size(), "ANSI music with no end (no 0Eh follows it)");
        lose(losses.music, close + 1, "ANSI music, which a cell cannot hold", "skipped");
        return close + 1;
    }
    if (marker) {
        if (final != 'h' && final != 'l') fail(end, Unsupported);
        bool ice = false, skipped = false;
        for (std::size_t p = 0; p < count; ++p) {
            if (parameters[p] == 33 && marker == '?')
                ice = true;
            else if (parameters[p] != 7 && parameters[p] != 25)  // wrap and the cursor: nothing to draw
                skipped = true;
        }
        if (skipped) lose(losses.modes, end, "a terminal mode that art cannot carry", "skipped");
        if (ice) canvas.SetIce(final == 'h');
        return end;
    }
    switch (final) {
        case 'm':
            for (std::size_t p = 0; p < count; ++p) {
                const int n = parameters[p];
                if (n != 38 && n != 48) {
                    if (!canvas.Sgr(n)) fail(end, "SGR " + std::to_string(n) + " has no text-mode colour or attribute");
                    continue;
                }
                const bool foreground = n == 38;
                if (p + 2 < count && parameters[p + 1] == 5) {  // one of the 256
                    const int entry = parameters[p + 2];
                    if (entry > 255) fail(end, "SGR " + std::to_string(n) + ";5 takes a colour from 0 to 255");
                    p += 2;
                    if (entry < 16)  // the 16 colours of SGR 30-37 and 90-97 (40-47 and 100-107)
                        canvas.Sgr(entry < 8 ? (foreground ? 30 : 40) + entry : (foreground ? 90 : 100) + entry - 8);
                    else
                        colour(foreground, Colour256(entry), end);
                } else if (p + 4 < count && parameters[p + 1] == 2) {  // red, green, blue
                    const int red = parameters[p + 2], green = parameters[p + 3], blue = parameters[p + 4];
                    if (red > 255 || green > 255 || blue > 255)
                        fail(end, "SGR " + std::to_string(n) + ";2 takes levels from 0 to 255");
                    p += 4;
                    colour(foreground, static_cast<std::uint32_t>(red << 16 | green << 8 | blue), end);
                } else {
                    fail(end, "SGR " + std::to_string(n) + " takes 5;N or 2;R;G;B");
                }
            }
            break;
        case 't':  // 24-bit colour: 0;R;G;B the background, 1;R;G;B the foreground
            if (count != 4 || parameters[0] > 1 || parameters[1] > 255 || parameters[2] > 255 || parameters[3] > 255)
                fail(end, Unsupported);
            colour(parameters[0] == 1,
                   static_cast<std::uint32_t>(parameters[1] << 16 | parameters[2] << 8 | parameters[3]), end);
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
        default: fail(end, Unsupported);
    }
    return end;
}

// "1 colour", "12 colours".
std::string Counted(long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

ImportedArt ImportAns(std::string_view file, const std::string& fileName, const ImportOptions& options) {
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
    AnsiCanvas canvas(width, leastRows, art.iceColours, fileName);
    SequenceLosses losses;
    std::size_t i = 0;
    while (i < data.size()) {
        const auto byte = static_cast<std::uint8_t>(data[i]);
        if (byte == Escape) {
            i = Sequence(data, i, canvas, fileName, options.strict, losses);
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
    art.iceColours = canvas.IceColours();
    if (losses.colours)
        art.losses.push_back(Counted(losses.colours, "colour outside the VGA palette taken as the nearest VGA colour",
                                     "colours outside the VGA palette taken as the nearest VGA colour"));
    if (losses.music)
        art.losses.push_back(Counted(losses.music, "piece of ANSI music skipped", "pieces of ANSI music skipped"));
    if (losses.modes)
        art.losses.push_back(Counted(losses.modes, "terminal mode setting skipped", "terminal mode settings skipped"));
    return art;
}

}  // namespace art
