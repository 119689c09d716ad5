#include "art_fuzz_targets.h"

#include <cstdlib>

#include "tools/common/art_error.h"
#include "tools/formats/ans_reader.h"
#include "tools/formats/ans_writer.h"
#include "tools/formats/bin_reader.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"
#include "tools/formats/xbin_writer.h"
#include "tools/pages/page_reader.h"
#include "tools/pages/page_writer.h"
#include "tools/pages/strip_list.h"

namespace art_fuzz {

namespace {

using namespace art;

void Require(bool holds) {
    if (!holds) std::abort();
}

template <typename Reader>
void Refusing(Reader read) {
    try {
        read();
    } catch (const ArtError&) {
        // A clear refusal is a good answer to bad bytes.
    }
}

}  // namespace

// Whether the .ANS form can carry every cell's character.
bool AnsCarries(const CellGrid& cells) {
    for (const Cell& cell : cells.cells)
        if (cell.character == 0x0A || cell.character == 0x0D || cell.character == 0x1A || cell.character == 0x1B)
            return false;
    return true;
}

void FuzzAns(std::string_view bytes) {
    Refusing([&] {
        const ImportedArt art = ImportAns(bytes, "fuzz.ans");
        Require(art.cells.cells.size() == static_cast<std::size_t>(art.cells.width) * art.cells.height);
        // The second readings on small art only: large art is the same code, slower, and
        // a storm on the widest art must stay well inside the fuzzer's time limit.
        if (art.cells.cells.size() > 65536) return;
        // --strict takes the same cells where nothing is lost and refuses where something is.
        bool refused = false;
        try {
            Require(ImportAns(bytes, "fuzz.ans", {.strict = true}).cells == art.cells);
        } catch (const ArtError&) {
            refused = true;
        }
        Require(refused == !art.losses.empty());
        if (art.cells.height == 0) return;
        if (art.cells.width % 2 == 0 && art.cells.width <= 510)
            Require(ImportBin(ExportBin(art.cells, art.info), "again.bin").cells == art.cells);
        // Out as .ANS, which writes no line ends, and back at DOS's line rule.
        if (AnsCarries(art.cells)) Require(ImportAns(ExportAns(art.cells, art.info), "again.ans").cells == art.cells);
    });
}

void FuzzBin(std::string_view bytes) {
    Refusing([&] { ImportBin(bytes, "fuzz.bin"); });
    // A width asked for, odd or even, small or past the cells.
    Refusing([&] { ImportBin(bytes, "fuzz.bin", {.width = static_cast<int>(1 + bytes.size() % 97)}); });
}

void FuzzXBin(std::string_view bytes) {
    Refusing([&] {
        const ImportedArt art = ImportXBin(bytes, "fuzz.xb");
        Require(ImportXBin(ExportXBin(art.cells, art.info), "again.xb").cells == art.cells);
    });
}

void FuzzSauce(std::string_view bytes) {
    const SauceParts parts = SplitSauce(bytes);
    Require(parts.art.size() <= bytes.size());
    Require(parts.record.has_value() == DecodeSauce(bytes).has_value());
    if (parts.record) Require(EncodeSauce(*parts.record).size() == static_cast<std::size_t>(SauceBytes));
}

void FuzzPageSource(std::string_view bytes) {
    Refusing([&] {
        const PageSource page = ParsePageSource(bytes, "fuzz.txt");
        const std::string text = WritePageSource(page);
        Require(WritePageSource(ParsePageSource(text, "again.txt")) == text);
    });
}

void FuzzStripList(std::string_view bytes) {
    Refusing([&] { ParseStripList(bytes, "art/strip.txt"); });
}

}  // namespace art_fuzz
