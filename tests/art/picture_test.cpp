// Pictures: cells drawn with their glyphs and colours, written as a PNG that
// decodes to the same pixels; the console fonts give every code page 437 glyph.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>

#include "art_fixture.h"
#include "font/vga_font.h"
#include "tool_run.h"
#include "tools/common/art_error.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"
#include "tools/pages/strip_compose.h"
#include "tools/pictures/font_files.h"
#include "tools/pictures/png_writer.h"
#include "tools/pictures/text_picture.h"

namespace {

using namespace art;

// Reads four bytes from `at`, highest first, so 00 00 02 D0 gives 720. Each byte passes through
// unsigned char because a plain char may be signed, and a byte of 0x80 or more would then fill the
// higher bits with ones. The caller must see to it that at + 3 lies inside the string.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
        static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
}

TEST(Picture, CellsAreDrawnInTheirGlyphAndColoursWithBlinkShownAsItsVisibleHalf) {
    Cp437Font font;
    // Bit 7 of a scan line is its leftmost dot, so 0xF0 lights dots 0 to 3 and leaves 4 to 7 to
    // the background.
    font.glyphs['A'].fill(0xF0);  // left half of every scan line
    // The grid is built as width then height, while At takes the row first and then the column.
    CellGrid cells(2, 1);
    // The low four bits of an attribute are the foreground and bits 4 to 6 the background: 0x1E is
    // 14 on 1.
    cells.At(0, 0) = Cell{'A', 0x1E};  // yellow on blue
    // 0xCF has bit 7 set. Here that means blink, so the background is 4 from bits 4 to 6 and not
    // 12, and the foreground is still drawn.
    cells.At(0, 1) = Cell{'A', 0xCF};  // white on red, blinking
    const IndexedImage image = DrawCells(cells, font);
    ASSERT_EQ(image.width, 16);
    ASSERT_EQ(image.height, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool left = x % 8 < 4;
            const int expected = x < 8 ? (left ? 14 : 1) : (left ? 15 : 4);
            ASSERT_EQ(image.pixels[y * 16 + x], expected) << x << "," << y;
        }
    }
    // Colour 6 is the VGA's brown, with its green halved; a palette made by plain bit rules would
    // have 0xAAAA00 here.
    EXPECT_EQ(image.palette[6], 0xAA5500u);
}

// A PNG decoded as a viewer decodes it: the chunks' CRCs checked, the image
// data inflated with zlib, each row's filter undone and its pixels unpacked
// at the header's bit depth. The pixels come back as 0xRRGGBB.
struct DecodedPng {
    std::uint32_t width = 0, height = 0;
    int bits = 0, colourType = 0, paletteSize = 0;
    // Each chunk's type followed by a space, in file order, so that one string comparison checks
    // which chunks there are, how many and in what order.
    std::string chunkTypes;
    // Filled row by row from the top. It stays short or empty when decoding stops early, so a
    // comparison with the full picture then fails too.
    std::vector<std::uint32_t> rgb;
};

// PNG's Paeth predictor: the neighbour nearest to left + up - upperLeft, with ties going to left,
// then up. For left 10, up 20 and upper left 12 the estimate is 18, the distances are 8, 2 and 6,
// and up is taken. The order of the ties matters, as encoder and decoder must choose alike.
std::uint8_t PaethOf(int left, int up, int upperLeft) {
    const int p = left + up - upperLeft, a = std::abs(p - left), b = std::abs(p - up), c = std::abs(p - upperLeft);
    return static_cast<std::uint8_t>(a <= b && a <= c ? left : b <= c ? up : upperLeft);
}

// Walks the chunks, joins the image data, inflates it and rebuilds the rows from the top, since a
// row's filter may need the row above. The checks are EXPECTs because a function that returns a
// value cannot use ASSERT; where going on would read bad data it returns what it has so far.
DecodedPng DecodePng(const std::string& png) {
    DecodedPng decoded;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    std::string imageData, palette;
    std::size_t at = 8;
    // Twelve bytes is the smallest chunk: length, type and CRC of four bytes each around no data,
    // as in IEND.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        // The CRC covers the type and the data but not the length field, so the two are cut out
        // together, from four bytes past the chunk's start.
        const std::string typed = png.substr(at + 4, 4 + length);
        const std::string type = typed.substr(0, 4), data = typed.substr(4);
        const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc) << type;
        decoded.chunkTypes += type + " ";
        if (type == "IHDR") {
            decoded.width = BigEndian(data, 0);
            decoded.height = BigEndian(data, 4);
            decoded.bits = static_cast<unsigned char>(data[8]);
            decoded.colourType = static_cast<unsigned char>(data[9]);
            EXPECT_EQ(data.substr(10), std::string(3, '\0'));  // deflate, filter method 0, no interlace
        }
        if (type == "PLTE") palette = data;
        // PNG lets one zlib stream be split over several IDAT chunks, so the parts are joined
        // before inflating and not inflated one by one.
        if (type == "IDAT") imageData += data;
        at += 12 + length;
    }
    // The chunks must fill the file exactly; bytes left over after the last one would leave `at`
    // short of the end.
    EXPECT_EQ(at, png.size());
    // Colour type 3 is a palette image, the kind for which the unpacking below is written.
    EXPECT_EQ(decoded.colourType, 3);
    decoded.paletteSize = static_cast<int>(palette.size() / 3);
    // Rows start on a whole byte, so the bits are rounded up: 13 pixels of 1 bit take 2 bytes, and
    // 7 pixels of 2 bits also take 2.
    const std::size_t rowBytes = (decoded.width * decoded.bits + 7) / 8;
    // Every row has one filter byte before its pixels. A picture 13 wide and 2 high at 1 bit thus
    // inflates to (2 + 1) * 2 = 6 bytes, and the buffer holds 7.
    std::string raw((rowBytes + 1) * decoded.height + 1, '\0');  // a byte more: too much data shows
    uLongf rawSize = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(imageData.data()), imageData.size()),
              Z_OK);
    EXPECT_EQ(rawSize, (rowBytes + 1) * decoded.height);
    // The EXPECT above does not stop the function, and the rows below can be read only when all of
    // them are there.
    if (rawSize != (rowBytes + 1) * decoded.height) return decoded;
    // PNG counts the row above the first one as zeros, so the first row needs no special case.
    std::vector<std::uint8_t> above(rowBytes, 0), row(rowBytes);
    for (std::uint32_t y = 0; y < decoded.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint8_t*>(&raw[y * (rowBytes + 1)]);
        const int filter = line[0];
        EXPECT_LE(filter, 4) << "row " << y;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // Filters work on bytes, not pixels. With a palette and at most 8 bits a pixel, the
            // left neighbour is the byte just before, already unfiltered because it is read from
            // `row` and not from `line`.
            const int left = i > 0 ? row[i - 1] : 0, up = above[i], upperLeft = i > 0 ? above[i - 1] : 0;
            // The neighbours are ints, so the sum for the average of filter 3 does not wrap at 256
            // before it is halved.
            const int predicted = filter == 1   ? left
                                  : filter == 2 ? up
                                  : filter == 3 ? (left + up) / 2
                                  : filter == 4 ? PaethOf(left, up, upperLeft)
                                                : 0;
            // The sum is meant to wrap modulo 256: a stored 0xFF with a prediction of 2 gives 1.
            row[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
        }
        for (std::uint32_t x = 0; x < decoded.width; ++x) {
            const std::size_t bit = x * decoded.bits;
            // The leftmost pixel sits in a byte's highest bits. At 4 bits, pixel 0 is shifted
            // right by 4 and pixel 1 by 0; at 2 bits, pixel 3 starts at bit 6 and is shifted by 8
            // - 2 - 6 = 0.
            const int index = row[bit / 8] >> (8 - decoded.bits - bit % 8) & ((1 << decoded.bits) - 1);
            EXPECT_LT(index, decoded.paletteSize) << x << "," << y;
            // Stops before an index past the palette is used to read an entry.
            if (index >= decoded.paletteSize) return decoded;
            const auto* entry = reinterpret_cast<const unsigned char*>(&palette[3 * index]);
            decoded.rgb.push_back(static_cast<std::uint32_t>(entry[0] << 16 | entry[1] << 8 | entry[2]));
        }
        // The finished row becomes the one above. The old contents left in `row` do no harm, as
        // each byte is written before it is read as a left neighbour.
        above.swap(row);
    }
    return decoded;
}

// Turns palette indices into colours. Pictures are compared this way because a PNG's palette may
// number the colours differently: a picture that uses just colour 7 has a single entry there, at
// index 0.
std::vector<std::uint32_t> RgbOf(const IndexedImage& image) {
    std::vector<std::uint32_t> rgb;
    for (std::uint8_t pixel : image.pixels) rgb.push_back(image.palette[pixel]);
    return rgb;
}

TEST(Picture, PngsDecodeToThePixelsInTheFewestBitsThatHoldTheirColours) {
    const struct {
        std::vector<int> colours;  // the palette indices used, in turn
        // The depth expected is the smallest PNG allows for the number of colours: 1 bit up to
        // two, 2 bits up to four, 4 bits up to sixteen. Five colours need 4 because PNG has no
        // depth of 3. Several widths leave a row's last byte partly filled.
        int width, height, bits;
    } cases[] = {
        {{0}, 1, 1, 1},
        {{7}, 13, 2, 1},
        {{0, 15}, 9, 3, 1},
        {{1, 4, 14}, 7, 3, 2},
        {{2, 3, 5, 6}, 5, 4, 2},
        {{0, 1, 2, 3, 4}, 3, 5, 4},
        {{3, 5, 9, 10, 12}, 6, 2, 4},
        {{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 17, 5, 4},
    };
    for (const auto& c : cases) {
        IndexedImage image;
        image.width = c.width;
        image.height = c.height;
        image.palette = VgaPalette;
        // Mixes the colours so that rows differ and each listed colour occurs, which the palette
        // size check below relies on. With five colours the first pixels take entries 0, 2, 4, 2,
        // 4, 1.
        for (int i = 0; i < c.width * c.height; ++i)
            image.pixels.push_back(static_cast<std::uint8_t>(c.colours[(i * 7 + i / 3) % c.colours.size()]));
        const DecodedPng png = DecodePng(EncodePng(image));
        const std::string name = std::to_string(c.colours.size()) + " colours, " + std::to_string(c.width) + " wide";
        // Exactly one IDAT is expected and no optional chunks, so an added text or time chunk
        // would fail here.
        EXPECT_EQ(png.chunkTypes, "IHDR PLTE IDAT IEND ") << name;
        EXPECT_EQ(png.width, static_cast<std::uint32_t>(c.width)) << name;
        EXPECT_EQ(png.height, static_cast<std::uint32_t>(c.height)) << name;
        EXPECT_EQ(png.bits, c.bits) << name;
        // The palette must hold the colours used and no others, though the picture's own palette
        // is the full VGA one.
        EXPECT_EQ(png.paletteSize, static_cast<int>(c.colours.size())) << name;
        EXPECT_EQ(png.rgb, RgbOf(image)) << name;
    }
}

TEST(Picture, AShippedStripsPictureDecodesToItsPixelsAtEightAndNineDots) {
    const CellGrid strip = art::ComposeStrip(art::LoadStrip(std::string(ART_PROGRAMS_DIR) + "/strip280/art/strip.txt"));
    // The second round draws nine dots a cell and stretches the height, so the encoder also gets a
    // width that is a multiple of 9 and repeated rows.
    for (const PictureOptions options : {PictureOptions{}, PictureOptions{.nineDots = true, .aspect = true}}) {
        const IndexedImage image = DrawCells(strip, VgaRomFont(), options);
        const std::string png = EncodePng(image);
        const DecodedPng decoded = DecodePng(png);
        // Four bits means that the strip uses more than four of the colours.
        EXPECT_EQ(decoded.bits, 4);
        EXPECT_TRUE(decoded.rgb == RgbOf(image)) << "nine dots " << options.nineDots;
        // A sixth of a byte a pixel or less: packed, and compressed as a glyph's rows and cells repeat.
        EXPECT_LT(png.size() * 6, image.pixels.size()) << png.size();
    }
}

// The characters the VGA's ROM draws otherwise in its 9 x 16 forms than in
// its 8 x 16 ones (letters spread over the ninth column's room).
constexpr std::uint8_t RedrawnForNineDots[] = {0x1D, 0x30, 0x4D, 0x54, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x6D, 0x76,
                                               0x77, 0x78, 0x91, 0x9B, 0x9D, 0x9E, 0xAB, 0xAC, 0xE8, 0xED};

TEST(Picture, TheRomFontGivesEveryGlyphWithTheRomsHalfBlocks) {
    const Cp437Font& font = VgaRomFont();
    for (int byte = 0; byte < 256; ++byte) {
        // Counts the scan lines with at least one dot, not the dots themselves.
        int lit = 0;
        for (std::uint8_t line : font.glyphs[byte]) lit += line != 0;
        // Characters 0, 32 and 255 are the ones that must be empty; every other one must light
        // some line.
        const bool blank = byte == 0x00 || byte == 0x20 || byte == 0xFF;
        EXPECT_EQ(lit > 0, !blank) << "character " << byte;
    }
    // Checks that the lines before `split` equal `top` and the rest equal `bottom`. A split of 0
    // leaves `bottom` for the whole cell, which is how the full and the left and right half blocks
    // are checked.
    const auto lines = [&](int character, std::uint8_t top, std::uint8_t bottom, int split) {
        for (int line = 0; line < GlyphHeight; ++line)
            EXPECT_EQ(font.glyphs[character][line], line < split ? top : bottom) << character << " line " << line;
    };
    lines(0xDB, 0xFF, 0xFF, 0);  // █
    lines(0xDF, 0xFF, 0x00, 7);  // ▀: lines 0-6
    lines(0xDC, 0x00, 0xFF, 7);  // ▄: lines 7-15, a line higher than the console fonts' 8-15
    lines(0xDD, 0xF0, 0xF0, 0);  // ▌
    lines(0xDE, 0x0F, 0x0F, 0);  // ▐
}

TEST(Picture, TheRomsNineDotFormsAreItsEightDotOnesWithTheVgaRuleSaveTheRedrawnLetters) {
    const Cp437Font& font = VgaRomFont();
    std::string redrawn;
    for (int byte = 0; byte < 256; ++byte) {
        // The form the rule alone would give: the eight dots, with a ninth that repeats the eighth
        // for 0xC0 to 0xDF and is blank for the others.
        const NineDotGlyph rule = VgaNineDotForm(static_cast<std::uint8_t>(byte), font.glyphs[byte]);
        const bool repeated = byte >= 0xC0 && byte <= 0xDF;
        bool same = true;
        for (int line = 0; line < GlyphHeight; ++line) {
            const std::uint16_t nine = font.nineDotGlyphs[byte][line];
            // Bit 0 of a nine-dot line is its ninth dot. This must hold for the redrawn letters
            // too: they differ from the rule in their first eight dots and still leave the ninth
            // blank.
            ASSERT_EQ(nine & 1, repeated ? font.glyphs[byte][line] & 1 : 0) << "character " << byte << " line " << line;
            same = same && nine == rule[line];
        }
        // Numbers are gathered in ascending order, so the list they are compared with must be
        // ascending too. On a failure both lists are printed and show which characters are missing
        // or extra.
        if (!same) redrawn += " " + std::to_string(byte);
    }
    std::string expected;
    for (std::uint8_t byte : RedrawnForNineDots) expected += " " + std::to_string(byte);
    EXPECT_EQ(redrawn, expected);
    // ═ carries its lines across the ninth column; A has a blank one.
    EXPECT_EQ(font.nineDotGlyphs[0xCD][7], 0x1FF);
    // The rule's other side: A lies outside the repeated range, so its ninth dot stays dark.
    EXPECT_EQ(font.nineDotGlyphs['A'][7] & 1, 0);
    // The tables are the generated ones.
    EXPECT_EQ(font.glyphs[0xDC][7], font::Vga8x16[0xDC][7]);
    // M is one of the redrawn letters, so this entry comes from the 9 x 16 table and not from
    // widening the 8 x 16 glyph.
    EXPECT_EQ(font.nineDotGlyphs['M'][3], font::Vga9x16['M'][3]);
}

TEST(Picture, NineDotPicturesDrawTheFontsNineDotGlyphs) {
    CellGrid cells(1, 1);
    // M shows which table is drawn: its nine-dot form differs from its eight-dot one with a blank
    // column added, so a picture widened by the rule would fail.
    cells.At(0, 0) = Cell{'M', 0x0F};
    const IndexedImage image = DrawCells(cells, VgaRomFont(), {.nineDots = true});
    ASSERT_EQ(image.width, 9);
    // Bit 8 of a nine-dot line is the leftmost dot, so dot 0 is shifted down by 8 and dot 8 by 0.
    for (int line = 0; line < GlyphHeight; ++line)
        for (int dot = 0; dot < 9; ++dot)
            EXPECT_EQ(image.pixels[static_cast<std::size_t>(line) * 9 + dot],
                      (font::Vga9x16['M'][line] >> (8 - dot)) & 1 ? 15 : 0)
                << line << "," << dot;
}

TEST(Picture, TheConsoleFontsGiveEveryCodePage437Glyph) {
    const std::vector<std::string> fonts = {"/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
                                            "/usr/share/consolefonts/Lat15-VGA16.psf.gz"};
    for (const auto& font : fonts) {
        // GTEST_SKIP returns from the test, so nothing below runs unless both fonts are there.
        if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed (Debian console-setup-linux)";
    }
    const Cp437Font font = LoadCp437Font(fonts);
    // Leaves out 0 and 255, and 32 in the body, since these may be blank.
    for (int byte = 1; byte < 255; ++byte) {
        if (byte == 0x20) continue;
        int lit = 0;
        for (std::uint8_t line : font.glyphs[byte]) lit += line != 0;
        EXPECT_GT(lit, 0) << "character " << byte;
    }
    for (std::uint8_t line : font.glyphs[0xDB]) EXPECT_EQ(line, 0xFF);  // █
    // ▀ is the top of the cell and ▄ the bottom, with no line in both.
    for (int line = 0; line < GlyphHeight; ++line)
        EXPECT_EQ(font.glyphs[0xDF][line] & font.glyphs[0xDC][line], 0x00) << line;
    // Just the outermost lines are fixed, together with the rule of no overlap above. Where the
    // two halves meet is left open, as fonts differ there.
    EXPECT_EQ(font.glyphs[0xDF][0], 0xFF);
    EXPECT_EQ(font.glyphs[0xDF][GlyphHeight - 1], 0x00);
    EXPECT_EQ(font.glyphs[0xDC][GlyphHeight - 1], 0xFF);
    EXPECT_EQ(font.glyphs[0xDC][0], 0x00);
}

// Packs the bytes as a gzip file in memory, for font files that the loader should refuse.
std::string Gzipped(const std::string& bytes) {
    z_stream stream{};
    // A window of 15 bits is zlib's largest; adding 16 asks for a gzip header and trailer instead
    // of zlib's own.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives room enough for the worst case, so the single call with Z_FINISH can end
    // the stream. It needs the stream set up first, as the bound depends on its settings.
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    // The cast is needed where zlib declares next_in without const; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the bound to the bytes really written, so that no zeros trail the gzip
    // data.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

TEST(Picture, AFontIsReadPackedOrNotAndRefusedPastAMebibyteUnpackedOrCutShort) {
    const std::vector<std::string> fonts = {"/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
                                            "/usr/share/consolefonts/Lat15-VGA16.psf.gz"};
    for (const auto& font : fonts) {
        if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed (Debian console-setup-linux)";
    }
    art_test::TempFolder folder("fonts");
    std::vector<std::string> unpacked;
    for (const auto& font : fonts) {
        gzFile in = gzopen(font.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::string plain(65536, '\0');
        // gzread returns the number of bytes it unpacked, and the string is cut to that. A font
        // larger than 65,536 bytes would lose its end here.
        plain.resize(static_cast<std::size_t>(gzread(in, plain.data(), static_cast<unsigned>(plain.size()))));
        gzclose(in);
        // The stem drops just the last extension: Lat15-VGA16.psf.gz is written unpacked as
        // Lat15-VGA16.psf.
        unpacked.push_back((folder / std::filesystem::path(font).stem()).string());
        art_test::Spit(unpacked.back(), plain);
    }
    EXPECT_EQ(LoadCp437Font(unpacked).glyphs, LoadCp437Font(fonts).glyphs);
    const std::string packed = art_test::Slurp(fonts[1]);
    // 1,048,577 zero bytes, one more than a mebibyte. They pack into a very small file, so it is
    // the unpacked size that must trigger the refusal.
    art_test::Spit(folder / "bomb.psf.gz", Gzipped(std::string((1u << 20) + 1, '\0')));
    // Half of a real font file: it starts as proper gzip data but has neither the end of the
    // stream nor the trailer.
    art_test::Spit(folder / "cut.psf.gz", packed.substr(0, packed.size() / 2));
    const std::pair<std::string, std::string> refusals[] = {
        {"bomb.psf.gz", "unpacks to more than 1 MiB: not a console font"},
        {"cut.psf.gz", "cannot read the font: the gzip data is damaged or cut short"},
    };
    for (const auto& [name, message] : refusals) {
        const std::string path = (folder / name).string();
        try {
            LoadCp437Font({path});
            // Reached only when the loader did not throw. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << name << ": accepted";
        } catch (const ArtError& error) {
            EXPECT_EQ(std::string(error.what()), path + ": " + message);
        }
    }
}

// A font whose glyph for every character has scan line i = i, so that each
// picture line shows which screen line it came from; the last dot is lit
// on odd lines.
Cp437Font CountingFont() {
    Cp437Font font;
    for (auto& glyph : font.glyphs) {
        for (int line = 0; line < GlyphHeight; ++line) glyph[line] = static_cast<std::uint8_t>(line);
    }
    // Comes after the glyphs are filled, because the nine-dot forms are derived from them.
    SetVgaNineDotForms(font);
    return font;
}

TEST(Picture, NineDotsRepeatTheEighthForLineDrawingCharactersOnly) {
    CellGrid cells(3, 1);
    cells.At(0, 0) = Cell{0xC4, 0x1E};  // ─, in the repeated range
    cells.At(0, 1) = Cell{0xDF, 0x1E};  // ▀, its last
    cells.At(0, 2) = Cell{'A', 0x1E};
    // 0xC4 and 0xDF lie inside the repeated range, 0xDF at its very end, and A outside it. All
    // three have the same glyph in this font, so a difference can come only from the character
    // code.
    const IndexedImage image = DrawCells(cells, CountingFont(), {.nineDots = true});
    ASSERT_EQ(image.width, 27);
    for (int line = 0; line < GlyphHeight; ++line) {
        // Line i holds the value i, so its bit 0, the eighth dot, is lit on odd lines.
        const bool lit = line & 1;
        const auto at = [&](int x) { return static_cast<int>(image.pixels[static_cast<std::size_t>(line) * 27 + x]); };
        // Dot 7 is the first cell's eighth and 8 its ninth. The ninth dots of the next cells are
        // at 9 + 8 = 17 and 18 + 8 = 26.
        EXPECT_EQ(at(7), lit ? 14 : 1) << line;
        EXPECT_EQ(at(8), lit ? 14 : 1) << "─ " << line;
        EXPECT_EQ(at(17), lit ? 14 : 1) << "▀ " << line;
        EXPECT_EQ(at(26), 1) << "A " << line;
    }
}

TEST(Picture, AspectCorrectionMakesTheScreenFourByThree) {
    struct Case {
        bool nineDots;
        int width, height;  // of an 80 x 25 screen
    };
    // 25 rows of 16 lines make 400. At 640 wide they are stretched to 480 and at 720 to 540, and
    // both come to 4:3.
    for (const Case c : {Case{false, 640, 480}, Case{true, 720, 540}}) {
        const CellGrid cells(80, 25);
        const IndexedImage image = DrawCells(cells, CountingFont(), {.nineDots = c.nineDots, .aspect = true});
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        // Each picture line repeats a screen line or shows the next: read the
        // scan line number back from the glyph's low four dots.
        int lines = 0, previous = -1;
        for (int y = 0; y < image.height; ++y) {
            int scan = 0;
            // Dots 4 to 7 are the low four bits of the scan line, highest first, and 16 lines fit
            // in them: unlit, lit, unlit, lit reads as 5. Colour 7 is the foreground of the grid's
            // untouched cells.
            for (int dot = 4; dot < 8; ++dot)
                scan = scan * 2 + (image.pixels[static_cast<std::size_t>(y) * image.width + dot] == 7);
            if (scan != previous) {
                EXPECT_EQ(scan, (previous + 1) % GlyphHeight) << "line " << y;
                ++lines;
            }
            previous = scan;
        }
        // All 25 * 16 screen lines turn up, so the stretching repeats lines and drops none.
        EXPECT_EQ(lines, 400);
    }
}

TEST(Picture, IceColoursShowBit7AsABrightBackground) {
    Cp437Font blank;
    CellGrid cells(1, 1);
    // A space in a font without dots shows background alone. 0xCF gives 4 from bits 4 to 6, or 12
    // when bit 7 counts as part of the background.
    cells.At(0, 0) = Cell{' ', 0xCF};
    EXPECT_EQ(DrawCells(cells, blank).pixels[0], 4);
    EXPECT_EQ(DrawCells(cells, blank, {.iceColours = true}).pixels[0], 12);
}

TEST(Picture, TheHiddenBlinkPhaseDrawsBlinkingCellsInTheirBackgroundAlone) {
    // Full blocks hide their background entirely, so any background colour seen must come from the
    // hidden phase. The steady cell stands between two blinking ones to show that the choice is
    // made cell by cell.
    CellGrid cells(3, 1);
    cells.At(0, 0) = Cell{0xDB, 0xCE};  // █ yellow on red, blinking
    cells.At(0, 1) = Cell{0xDB, 0x4E};  // the same, steady
    cells.At(0, 2) = Cell{0xDB, 0xCE};
    const struct {
        PictureOptions options;
        int blinking, steady;  // the colour of the blinking and the steady full blocks
    } cases[] = {
        {{}, 14, 14},
        {{.blinkHidden = true}, 4, 14},
        {{.nineDots = true, .blinkHidden = true}, 4, 14},
        {{.iceColours = true, .blinkHidden = true}, 14, 14},  // no blink: bit 7 is the background's
    };
    for (const auto& c : cases) {
        const IndexedImage image = DrawCells(cells, VgaRomFont(), c.options);
        // Gives 8 or 9, so that x / dots is the cell's column in either width. The block's ninth
        // dot repeats its eighth, so the whole cell has one colour.
        const int dots = image.width / 3;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int expected = x / dots == 1 ? c.steady : c.blinking;
                ASSERT_EQ(image.pixels[static_cast<std::size_t>(y) * image.width + x], expected)
                    << c.options.nineDots << c.options.iceColours << " at " << x << "," << y;
            }
        }
    }
}

TEST(Picture, EmptyArtAndOversizedPicturesAreRefusedBeforeDrawing) {
    const std::pair<CellGrid, std::string> cases[] = {
        {CellGrid(80, 0), "art.ans: the art is 80 x 0 cells: there is nothing to draw"},
        {CellGrid(1024, 2100), "art.ans: the picture would be 8,192 x 33,600 pixels; the limit is 33,554,432 pixels"},
    };
    // The second picture would have 8,192 * 33,600 = 275,251,200 pixels, far over the limit. An
    // empty font will do, because the refusal must come before any glyph is needed; the last
    // argument is the name the messages begin with.
    art_test::ExpectRefusals(cases, [](const CellGrid& cells) { DrawCells(cells, Cp437Font{}, {}, "art.ans"); });
}

// The width and height in a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
    // The signature takes 8 bytes and IHDR's length and type 8 more, so the width is at 16 and the
    // height at 20. The string must have at least 24 bytes.
    return {BigEndian(png, 16), BigEndian(png, 20)};
}

TEST(Picture, AnArtFilesSauceRecordChoosesTheLetterSpacingAndAspectUnlessTheOptionsDo) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    art_test::TempFolder folder("sauce-look");
    // 80 x 25 cells with TFlags: nine-pixel letters (bits 1-2 = 10), legacy aspect (bits 3-4 = 01).
    std::string bin = ExportBin(CellGrid(80, 25), ArtInfo{});
    // The SAUCE record is the last thing in the file, so it is found by counting back from the
    // end; byte 105 of it is TFlags.
    bin[bin.size() - SauceBytes + 105] = static_cast<char>(0x04 | 0x08);
    art_test::Spit(folder / "look.bin", bin);
    const struct {
        std::vector<std::string> options;
        std::uint32_t width, height;
    } cases[] = {
        {{}, 720, 540},
        {{"--letter-spacing", "8"}, 640, 480},
        {{"--no-aspect"}, 720, 400},
        {{"--letter-spacing", "8", "--no-aspect"}, 640, 400},
    };
    // The case without options shows what the record asks for; the others override the spacing,
    // the aspect or both. The height follows the spacing: 540 with nine dots, 480 with eight, and
    // the plain 400 without correction.
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        // The final "-" sends the PNG to standard output, where it is read back as result.out. The
        // file name is relative to the folder the tool runs in.
        for (const char* arg : {"art", "look.bin", "-"}) args.push_back(arg);
        const auto result = art_test::RunTool(ARTPNG_PATH, args, folder.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(PngSize(result.out), std::make_pair(c.width, c.height)) << c.options.size() << " options";
    }
}

TEST(Picture, TheToolsOptionsGiveTheScreenAsAViewerShowsIt) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    art_test::TempFolder folder("picture-options");
    const std::string page = std::string(ART_PROGRAMS_DIR) + "/strip280/art/page1.txt";
    const auto result =
        art_test::RunTool(ARTPNG_PATH, {"--letter-spacing", "9", "--aspect", "page", page, "-"}, folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    // PngSize reads up to byte 23, so a shorter output must stop the test first.
    ASSERT_GT(result.out.size(), 24u);
    EXPECT_EQ(PngSize(result.out), std::make_pair(720u, 540u));
}

TEST(Picture, TheToolDrawsWithTheRomFontAndWithConsoleFontsWhenGiven) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    art_test::TempFolder folder("picture-fonts");
    CellGrid cells(2, 1);
    cells.At(0, 0) = Cell{0xDC, 0x0F};  // ▄
    cells.At(0, 1) = Cell{'M', 0x0F};
    art_test::Spit(folder / "cells.bin", ExportBin(cells, ArtInfo{}));
    const std::vector<std::string> console = {"/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
                                              "/usr/share/consolefonts/Lat15-VGA16.psf.gz"};
    const bool haveConsole = std::filesystem::exists(console[0]) && std::filesystem::exists(console[1]);
    const struct {
        std::vector<std::string> options;
        bool consoleFont;
    } cases[] = {
        {{"--letter-spacing", "8"}, false},
        {{"--letter-spacing", "9"}, false},
        {{"--letter-spacing", "9", "--font", console[0], "--font", console[1]}, true},
    };
    for (const auto& c : cases) {
        // Passes over this case alone, so the ROM font's cases are still checked where the console
        // fonts are not installed.
        if (c.consoleFont && !haveConsole) continue;  // Debian console-setup-linux
        std::vector<std::string> args = c.options;
        // The expected picture is drawn without aspect correction, so the tool is told to leave it
        // out as well.
        for (const char* arg : {"--no-aspect", "art", "cells.bin", "-"}) args.push_back(arg);
        const auto result = art_test::RunTool(ARTPNG_PATH, args, folder.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        // Reads the spacing from the second option, so each case must begin with --letter-spacing
        // and its value.
        const PictureOptions options{.nineDots = c.options[1] == "9"};
        const IndexedImage expected = DrawCells(cells, c.consoleFont ? LoadCp437Font(console) : VgaRomFont(), options);
        EXPECT_TRUE(DecodePng(result.out).rgb == RgbOf(expected)) << c.options.size() << " options";
    }
    // The console font's ▄ starts a line lower than the ROM's.
    if (haveConsole) {
        EXPECT_EQ(LoadCp437Font(console).glyphs[0xDC][7], 0x00);
    }
    EXPECT_EQ(VgaRomFont().glyphs[0xDC][7], 0xFF);
}

// The view of an art file at a column and a row offset is the 80 x 25
// window there, as artpng draws those cells; offsets past the art are
// refused with the range.
TEST(Picture, AViewOfTallArtIsTheWindowAtItsRowAndColumnOffsets) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    art_test::TempFolder folder("tall-view");
    // Larger than a screen both ways, so that both offsets can be other than zero.
    CellGrid tall(160, 60);
    // Characters run from 0x21 to 0xF0 and attributes stay below 0x80, so no cell blinks. Both
    // change with row and column, so a window taken at the wrong place gives another picture.
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 160; ++column)
            tall.At(row, column) = Cell{static_cast<std::uint8_t>(0x21 + (row * 7 + column) % 0xD0),
                                        static_cast<std::uint8_t>((row + column * 3) % 0x80)};
    art_test::Spit(folder / "tall.bin", ExportBin(tall, ArtInfo{}));
    CellGrid window(80, 25);
    // Copies the cells from row 30 and column 7, the offsets given to the view below; on its
    // command line the column comes first.
    for (int row = 0; row < 25; ++row)
        for (int column = 0; column < 80; ++column) window.At(row, column) = tall.At(30 + row, 7 + column);
    art_test::Spit(folder / "window.bin", ExportBin(window, ArtInfo{}));
    const auto view = art_test::RunTool(ARTPNG_PATH, {"view", "tall.bin", "7", "30", "-"}, folder.Path());
    const auto expected = art_test::RunTool(ARTPNG_PATH, {"art", "window.bin", "-"}, folder.Path());
    ASSERT_EQ(view.status, 0) << view.err;
    ASSERT_EQ(expected.status, 0) << expected.err;
    // The files are compared byte for byte, so the view must also use the same font, spacing and
    // aspect as a drawing of the window by itself.
    EXPECT_TRUE(view.out == expected.out);
    // Without a row offset, the top rows.
    EXPECT_EQ(art_test::RunTool(ARTPNG_PATH, {"view", "tall.bin", "80", "-"}, folder.Path()).status, 0);
    // The largest offsets are 160 - 80 = 80 columns and 60 - 25 = 35 rows, where the window ends
    // at the art's edge. 81 and 36 are one too many, and -1 must be refused as a value and not
    // taken for an option.
    const struct {
        const char* column;
        const char* row;
        const char* said;
    } refusals[] = {
        {"81", "0", "the view offset must be a whole number from 0 to 80, not '81'"},
        {"0", "36", "the row offset must be a whole number from 0 to 35, not '36'"},
        {"0", "-1", "the row offset must be a whole number from 0 to 35, not '-1'"},
    };
    for (const auto& refusal : refusals) {
        const auto result =
            art_test::RunTool(ARTPNG_PATH, {"view", "tall.bin", refusal.column, refusal.row, "v.png"}, folder.Path());
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(refusal.said), std::string::npos) << result.err;
        // A refused view must not leave an output file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(folder / "v.png"));
    }
}

}  // namespace
