/*
 * Writes and reads the 128-byte record at the end of an art file, and cuts such a file into art,
 * comment lines and record. EncodeSauce and DecodeSauce hold the same field layout, one by the
 * order of its appends and the other by fixed offsets, so a change to one needs the same change in
 * the other. Writers go through AppendSauce, which sets the size and the end-of-file byte; readers
 * use DecodeSauce for the record alone or SplitSauce when they also need to know where the art
 * stops.
 */
#include "tools/formats/sauce.h"

#include "codepage/cp437.h"
#include "tools/common/utf8.h"

namespace art {

namespace {

// UTF-8 text to a field of `size` code page 437 bytes, padded with `pad`.
// Text fields were checked when the source was read; a character with no
// code page 437 form would show as '?'.
std::string Field(const std::string& text, std::size_t size, char pad) {
    // Text that is not valid UTF-8 leaves this empty, and the field comes out as padding alone.
    std::string bytes;
    const auto codePoints = DecodeUtf8(text);
    if (codePoints) {
        for (char32_t c : *codePoints) {
            const auto byte = codepage::UnicodeToCp437(c);
            bytes.push_back(static_cast<char>(byte ? *byte : '?'));
        }
    }
    // Pads or cuts in one step: "Hi" in a field of 8 gets six pad bytes, and a longer text loses
    // its end. Each character is one byte by now, so the cut cannot split one.
    bytes.resize(size, pad);
    return bytes.substr(0, size);
}

std::string FieldText(std::string_view bytes) {
    // Blanks and zero bytes are both cut from the end, since fields are padded with one or the
    // other. Those before the last other byte stay.
    std::size_t end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
    std::string text;
    for (std::size_t i = 0; i < end; ++i)
        AppendUtf8(text, codepage::Cp437ToUnicode(static_cast<std::uint8_t>(bytes[i])));
    return text;
}

void PutWord(std::string& out, std::uint16_t word) {
    out.push_back(static_cast<char>(word & 0xFF));
    out.push_back(static_cast<char>(word >> 8));
}

// Goes from the last byte down, so that the first ends up lowest: 50h 00h gives 80. The caller
// must make sure that `size` bytes lie at `at`, and `size` may be 4 at most.
std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

std::string EncodeSauce(const SauceRecord& record) {
    // The fields add up to SauceBytes: 7 + 35 + 20 + 20 + 8 = 90, the file size to 94, two type
    // bytes to 96, four words to 104, two more bytes to 106 and the font's 22 to 128.
    std::string out = "SAUCE00";
    out += Field(record.info.title, 35, ' ');
    out += Field(record.info.author, 20, ' ');
    out += Field(record.info.group, 20, ' ');
    out += Field(record.info.date, 8, ' ');
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((record.fileSize >> shift) & 0xFF));
    out.push_back(static_cast<char>(record.dataType));
    out.push_back(static_cast<char>(record.fileType));
    PutWord(out, record.tinfo1);
    PutWord(out, record.tinfo2);
    PutWord(out, record.tinfo3);
    PutWord(out, record.tinfo4);
    out.push_back(static_cast<char>(record.comments));
    out.push_back(static_cast<char>(record.flags));
    out += Field(record.font, 22, '\0');
    return out;
}

void AppendSauce(std::string& art, SauceRecord record) {
    // Taken before the end-of-file byte goes on, so that the size counts the art alone. The record
    // is a copy; the caller's own keeps its old size.
    record.fileSize = static_cast<std::uint32_t>(art.size());
    art.push_back(EndOfFileByte);
    art += EncodeSauce(record);
}

std::optional<SauceRecord> DecodeSauce(std::string_view file) {
    if (file.size() < static_cast<std::size_t>(SauceBytes)) return std::nullopt;
    const std::string_view bytes = file.substr(file.size() - SauceBytes);
    // The two version digits after the name are not looked at.
    if (bytes.substr(0, 5) != "SAUCE") return std::nullopt;
    SauceRecord record;
    record.info.title = FieldText(bytes.substr(7, 35));
    record.info.author = FieldText(bytes.substr(42, 20));
    record.info.group = FieldText(bytes.substr(62, 20));
    record.info.date = FieldText(bytes.substr(82, 8));
    record.fileSize = ReadLittleEndian(bytes, 90, 4);
    record.dataType = static_cast<std::uint8_t>(bytes[94]);
    record.fileType = static_cast<std::uint8_t>(bytes[95]);
    record.tinfo1 = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 96, 2));
    record.tinfo2 = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 98, 2));
    record.tinfo3 = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 100, 2));
    record.tinfo4 = static_cast<std::uint16_t>(ReadLittleEndian(bytes, 102, 2));
    record.comments = static_cast<std::uint8_t>(bytes[104]);
    record.flags = static_cast<std::uint8_t>(bytes[105]);
    record.font = FieldText(bytes.substr(106, 22));
    return record;
}

void TakeDisplayFlags(const SauceRecord& record, ImportedArt& art) {
    // Flags of 0Dh, for example, set all three: bit 0 is on, bits 1-2 hold 2 and bits 3-4 hold 1.
    // Other values in the two-bit fields, 0 among them, give false.
    art.iceColours = record.flags & SauceIceColours;
    art.nineDots = ((record.flags >> 1) & 3) == 2;
    art.legacyAspect = ((record.flags >> 3) & 3) == 1;
}

SauceParts SplitSauce(std::string_view file) {
    SauceParts parts;
    // Without a record the art is the whole file, a closing 1Ah included. The art is a view into
    // `file`, whose bytes must outlive it; the comment lines are copies.
    parts.art = file;
    parts.record = DecodeSauce(file);
    if (!parts.record) return parts;
    std::size_t end = file.size() - SauceBytes;
    // A comment block is 5 bytes of "COMNT" and 64 for each line, so 2 lines take 133 bytes and
    // end where the record starts.
    const std::size_t commentBytes = 5 + 64 * static_cast<std::size_t>(parts.record->comments);
    // The count alone is not believed: the block must fit before the record and begin with its
    // name. Otherwise no lines are taken and those bytes stay part of the art.
    if (parts.record->comments > 0 && commentBytes <= end && file.substr(end - commentBytes, 5) == "COMNT") {
        for (std::size_t line = 0; line < parts.record->comments; ++line) {
            parts.comments.push_back(FieldText(file.substr(end - commentBytes + 5 + 64 * line, 64)));
        }
        end -= commentBytes;
    }
    // Just one end-of-file byte is dropped; a 1Ah before it counts as art.
    if (end > 0 && file[end - 1] == EndOfFileByte) --end;
    parts.art = file.substr(0, end);
    return parts;
}

}  // namespace art
