// Pictures: cells drawn with their glyphs and colours, written as a PNG that
// decodes to the same pixels; the console fonts give every code page 437 glyph.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <string>

#include "art_fixture.h"
#include "tool_run.h"
#include "tools/common/art_error.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"
#include "tools/pictures/font_files.h"
#include "tools/pictures/png_writer.h"
#include "tools/pictures/text_picture.h"

namespace {

using namespace art;

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
        static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
}

TEST(Picture, CellsAreDrawnInTheirGlyphAndColoursWithBlinkShownAsItsVisibleHalf) {
    Cp437Font font;
    font.glyphs['A'].fill(0xF0);  // left half of every scan line
    CellGrid cells(2, 1);
    cells.At(0, 0) = Cell{'A', 0x1E};  // yellow on blue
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
    EXPECT_EQ(image.palette[6], 0xAA5500u);
}

TEST(Picture, PngChunksCheckOutAndTheImageDataInflatesToThePixels) {
    IndexedImage image;
    image.width = 5;
    image.height = 3;
    image.palette = VgaPalette;
    for (int i = 0; i < 15; ++i) image.pixels.push_back(static_cast<std::uint8_t>(i));
    const std::string png = EncodePng(image);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    std::string imageData;
    std::size_t at = 8;
    std::string types;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        const std::string typed = png.substr(at + 4, 4 + length);
        const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
        EXPECT_EQ(BigEndian(png, at + 8 + length), crc) << typed.substr(0, 4);
        types += typed.substr(0, 4) + " ";
        if (typed.substr(0, 4) == "IDAT") imageData += typed.substr(4);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(types, "IHDR PLTE IDAT IEND ");
    std::string raw(3 * 6, '\0');
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(imageData.data()), imageData.size()),
              Z_OK);
    ASSERT_EQ(rawSize, 18u);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(raw[y * 6], '\0');
        for (int x = 0; x < 5; ++x) EXPECT_EQ(static_cast<int>(raw[y * 6 + 1 + x]), y * 5 + x);
    }
}

TEST(Picture, TheConsoleFontsGiveEveryCodePage437Glyph) {
    const std::vector<std::string> fonts = {"/usr/share/consolefonts/FullGreek-VGA16.psf.gz",
                                            "/usr/share/consolefonts/Lat15-VGA16.psf.gz"};
    for (const auto& font : fonts) {
        if (!std::filesystem::exists(font)) GTEST_SKIP() << font << " is not installed (Debian console-setup-linux)";
    }
    const Cp437Font font = LoadCp437Font(fonts);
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
    EXPECT_EQ(font.glyphs[0xDF][0], 0xFF);
    EXPECT_EQ(font.glyphs[0xDF][GlyphHeight - 1], 0x00);
    EXPECT_EQ(font.glyphs[0xDC][GlyphHeight - 1], 0xFF);
    EXPECT_EQ(font.glyphs[0xDC][0], 0x00);
}

std::string Gzipped(const std::string& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::string packed(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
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
        plain.resize(static_cast<std::size_t>(gzread(in, plain.data(), static_cast<unsigned>(plain.size()))));
        gzclose(in);
        unpacked.push_back((folder / std::filesystem::path(font).stem()).string());
        art_test::Spit(unpacked.back(), plain);
    }
    EXPECT_EQ(LoadCp437Font(unpacked).glyphs, LoadCp437Font(fonts).glyphs);
    const std::string packed = art_test::Slurp(fonts[1]);
    art_test::Spit(folder / "bomb.psf.gz", Gzipped(std::string((1u << 20) + 1, '\0')));
    art_test::Spit(folder / "cut.psf.gz", packed.substr(0, packed.size() / 2));
    const std::pair<std::string, std::string> refusals[] = {
        {"bomb.psf.gz", "unpacks to more than 1 MiB: not a console font"},
        {"cut.psf.gz", "cannot read the font: the gzip data is damaged or cut short"},
    };
    for (const auto& [name, message] : refusals) {
        const std::string path = (folder / name).string();
        try {
            LoadCp437Font({path});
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
    return font;
}

TEST(Picture, NineDotsRepeatTheEighthForLineDrawingCharactersOnly) {
    CellGrid cells(3, 1);
    cells.At(0, 0) = Cell{0xC4, 0x1E};  // ─, in the repeated range
    cells.At(0, 1) = Cell{0xDF, 0x1E};  // ▀, its last
    cells.At(0, 2) = Cell{'A', 0x1E};
    const IndexedImage image = DrawCells(cells, CountingFont(), {.nineDots = true});
    ASSERT_EQ(image.width, 27);
    for (int line = 0; line < GlyphHeight; ++line) {
        const bool lit = line & 1;
        const auto at = [&](int x) { return static_cast<int>(image.pixels[static_cast<std::size_t>(line) * 27 + x]); };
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
            for (int dot = 4; dot < 8; ++dot)
                scan = scan * 2 + (image.pixels[static_cast<std::size_t>(y) * image.width + dot] == 7);
            if (scan != previous) {
                EXPECT_EQ(scan, (previous + 1) % GlyphHeight) << "line " << y;
                ++lines;
            }
            previous = scan;
        }
        EXPECT_EQ(lines, 400);
    }
}

TEST(Picture, IceColoursShowBit7AsABrightBackground) {
    Cp437Font blank;
    CellGrid cells(1, 1);
    cells.At(0, 0) = Cell{' ', 0xCF};
    EXPECT_EQ(DrawCells(cells, blank).pixels[0], 4);
    EXPECT_EQ(DrawCells(cells, blank, {.iceColours = true}).pixels[0], 12);
}

TEST(Picture, EmptyArtAndOversizedPicturesAreRefusedBeforeDrawing) {
    const std::pair<CellGrid, std::string> cases[] = {
        {CellGrid(80, 0), "art.ans: the art is 80 x 0 cells: there is nothing to draw"},
        {CellGrid(1024, 2100), "art.ans: the picture would be 8,192 x 33,600 pixels; the limit is 33,554,432 pixels"},
    };
    art_test::ExpectRefusals(cases, [](const CellGrid& cells) { DrawCells(cells, Cp437Font{}, {}, "art.ans"); });
}

// The width and height in a PNG's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& png) {
    return {BigEndian(png, 16), BigEndian(png, 20)};
}

TEST(Picture, AnArtFilesSauceRecordChoosesTheLetterSpacingAndAspectUnlessTheOptionsDo) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    if (!std::filesystem::exists("/usr/share/consolefonts/Lat15-VGA16.psf.gz")) GTEST_SKIP() << "no console fonts";
    art_test::TempFolder folder("sauce-look");
    // 80 x 25 cells with TFlags: nine-pixel letters (bits 1-2 = 10), legacy aspect (bits 3-4 = 01).
    std::string bin = ExportBin(CellGrid(80, 25), ArtInfo{});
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
    for (const auto& c : cases) {
        std::vector<std::string> args = c.options;
        for (const char* arg : {"art", "look.bin", "-"}) args.push_back(arg);
        const auto result = art_test::RunTool(ARTPNG_PATH, args, folder.Path());
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(PngSize(result.out), std::make_pair(c.width, c.height)) << c.options.size() << " options";
    }
}

TEST(Picture, TheToolsOptionsGiveTheScreenAsAViewerShowsIt) {
    if (std::string(ARTPNG_PATH).empty()) GTEST_SKIP() << "artpng is not built (no zlib)";
    if (!std::filesystem::exists("/usr/share/consolefonts/Lat15-VGA16.psf.gz")) GTEST_SKIP() << "no console fonts";
    art_test::TempFolder folder("picture-options");
    const std::string page = std::string(ART_PROGRAMS_DIR) + "/strip280/art/page1.txt";
    const auto result =
        art_test::RunTool(ARTPNG_PATH, {"--letter-spacing", "9", "--aspect", "page", page, "-"}, folder.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_GT(result.out.size(), 24u);
    EXPECT_EQ(PngSize(result.out), std::make_pair(720u, 540u));
}

}  // namespace
