/*
 * Picks the reader or writer for an art file and hands the bytes or cells on to it. On the way in
 * a known ending decides, even against the contents; the contents are looked at when the name has
 * no such ending. On the way out there are no bytes to go by, so the name has to tell, with "-"
 * the one exception. Both directions rest on FormatOfName, which throws for an ending it does not
 * know.
 */
#include "tools/formats/format_detection.h"

#include <algorithm>
#include <cctype>

#include "tools/common/art_error.h"
#include "tools/formats/ans_reader.h"
#include "tools/formats/ans_writer.h"
#include "tools/formats/bin_reader.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"
#include "tools/formats/xbin_reader.h"
#include "tools/formats/xbin_writer.h"

namespace art {

namespace {

// The suffix must be given in lower case: tolower is applied to the name's letters alone, so the
// name "A.XB" ends with ".xb".
bool EndsWith(const std::string& name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Must list the same endings as FormatOfName: one known here alone would make ImportArtFile throw
// instead of looking at the contents.
bool HasFormatName(const std::string& name) {
    return EndsWith(name, ".bin") || EndsWith(name, ".ans") || EndsWith(name, ".xb");
}

ArtFormat FormatOfContents(std::string_view bytes) {
    // The signature is tried before the record, so an XBin file without a SAUCE record is still
    // known. On fewer than 5 bytes substr gives what there is, which compares unequal.
    if (bytes.substr(0, 5) == "XBIN\x1A") return ArtFormat::XBin;
    if (const auto sauce = DecodeSauce(bytes)) {
        if (sauce->dataType == SauceBinaryText) return ArtFormat::Bin;
        if (sauce->dataType == SauceXBin) return ArtFormat::XBin;
    }
    return ArtFormat::Ans;
}

}  // namespace

ArtFormat FormatOfName(const std::string& name) {
    if (EndsWith(name, ".bin")) return ArtFormat::Bin;
    if (EndsWith(name, ".ans")) return ArtFormat::Ans;
    if (EndsWith(name, ".xb")) return ArtFormat::XBin;
    throw ArtError(name, "the name must end in .bin, .ans or .xb");
}

ImportedArt ImportArtFile(std::string_view bytes, const std::string& name, const ImportOptions& options) {
    const ArtFormat format = HasFormatName(name) ? FormatOfName(name) : FormatOfContents(bytes);
    if (format == ArtFormat::Bin) return ImportBin(bytes, name, options);
    ImportedArt art = format == ArtFormat::XBin ? ImportXBin(bytes, name, options) : ImportAns(bytes, name, options);
    // The art is still imported; a width it has no use for costs a note, not an error.
    if (options.width > 0)
        art.notes.push_back("--width " + std::to_string(options.width) +
                            " is not taken: it is the width of a .BIN file without a SAUCE record");
    return art;
}

std::string ExportArtFile(const CellGrid& cells, const ArtInfo& info, const std::string& name) {
    // "-" is tested first because FormatOfName would throw for it.
    switch (name == "-" ? ArtFormat::Ans : FormatOfName(name)) {
        case ArtFormat::Bin: return ExportBin(cells, info);
        case ArtFormat::XBin: return ExportXBin(cells, info);
        case ArtFormat::Ans: break;
    }
    return ExportAns(cells, info);
}

}  // namespace art
