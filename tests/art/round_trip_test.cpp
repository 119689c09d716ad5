// Sources go out as .BIN and .ANS and come back unchanged.
#include <gtest/gtest.h>

#include <string>

#include "art_fixture.h"
#include "tools/art/art_error.h"
#include "tools/art/ans_export.h"
#include "tools/art/ans_import.h"
#include "tools/art/bin_file.h"
#include "tools/art/file_io.h"
#include "tools/art/page_import.h"
#include "tools/art/sauce.h"
#include "tools/art/page_parser.h"
#include "tools/art/page_writer.h"
#include "tools/art/strip_compose.h"

namespace {

using namespace art;

const std::string ProgramsDir = ART_PROGRAMS_DIR;
const char* const PageFiles[] = {
    "strip280/art/page1.txt", "strip280/art/page2.txt", "strip280/art/page3.txt", "strip280/art/page4.txt",
    "strip240/art/page1.txt", "strip240/art/page2.txt", "strip240/art/page3.txt",
};

enum class Format { Bin, Ans };

std::string Export(Format format, const PageSource& page) {
    return format == Format::Bin ? ExportBin(page.cells, page.info) : ExportAns(page.cells, page.info);
}

ImportedArt Import(Format format, const std::string& bytes) {
    return format == Format::Bin ? ImportBin(bytes, "page") : ImportAns(bytes, "page");
}

TEST(RoundTrip, EveryPageSourceComesBackTextForTextThroughBinAndAns) {
    for (const char* name : PageFiles) {
        const std::string path = ProgramsDir + "/" + name;
        const std::string text = ReadInput(path);
        const PageSource page = ParsePageSource(text, path);
        for (Format format : {Format::Bin, Format::Ans}) {
            const PageSource back = PageFromImport(Import(format, Export(format, page)), "page", true, page);
            EXPECT_EQ(WritePageSource(back), text) << name << (format == Format::Bin ? " via .BIN" : " via .ANS");
        }
    }
}

TEST(RoundTrip, EveryCharacterAndAttributeComesBackWithoutAGuide) {
    struct Case {
        Format format;
        std::string skipped;
    };
    // .ANS cannot hold line ends, end-of-file or escape as characters.
    const Case cases[] = {{Format::Bin, ""}, {Format::Ans, "\x0A\x0D\x1A\x1B"}};
    for (const Case& c : cases) {
        const PageSource page = art_test::EveryCellPage(c.skipped);
        const std::string bytes = Export(c.format, page);
        const PageSource back = PageFromImport(Import(c.format, bytes), "page", true, std::nullopt);
        EXPECT_EQ(back.cells, page.cells) << (c.format == Format::Bin ? ".BIN" : ".ANS");
        EXPECT_EQ(back.info, page.info);
        // With no guide the importer picks its own letters; that source is
        // then a fixed point.
        const PageSource again = PageFromImport(Import(c.format, Export(c.format, back)), "page", true, back);
        EXPECT_EQ(WritePageSource(again), WritePageSource(back));
        EXPECT_EQ(ParsePageSource(WritePageSource(back), "back.txt").cells, page.cells);
    }
}

TEST(RoundTrip, CharacterNullAnd255CellsSurviveAns) {
    PageSource page;
    page.info = {"nulls", "QuiNDAX", "VaNTiLORE", "20261218"};
    for (int column = 0; column < PageWidth; ++column) {
        page.cells.At(0, column) = Cell{static_cast<std::uint8_t>(column % 2 ? 0x00 : 0xFF), static_cast<std::uint8_t>(0x10 + column % 7)};
        page.cells.At(24, column) = Cell{0x00, 0x07};
    }
    const auto back = ImportAns(ExportAns(page.cells, page.info), "page");
    EXPECT_EQ(back.cells, page.cells);
}

TEST(RoundTrip, AnsRefusesACharacterItCannotCarry) {
    PageSource page;
    page.cells.At(3, 9).character = 0x1B;
    try {
        ExportAns(page.cells, page.info);
        ADD_FAILURE() << "exported";
    } catch (const ArtError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "row 3, column 9: character 27 is a control code in .ANS files and cannot be carried there; export as .BIN");
    }
}

TEST(RoundTrip, ImportRefusesWhatAPageCannotHold) {
    PageSource page;
    page.cells.At(2, 5).attribute = 0x9F;
    EXPECT_THROW(PageFromImport(ImportBin(ExportBin(page.cells, page.info), "b"), "b", true, std::nullopt), ArtError);
    const CellGrid wide(82, 25);
    EXPECT_THROW(PageFromImport(ImportBin(ExportBin(wide, page.info), "w"), "w", true, std::nullopt), ArtError);
}

TEST(RoundTrip, ABinWithoutSauceComesInAsAPageSourceThatReadsBack) {
    PageSource page = art_test::EveryCellPage();
    std::string bytes = ExportBin(page.cells, page.info);
    bytes.resize(4000);  // the cells alone, as many tools write them
    const PageSource back = PageFromImport(ImportBin(bytes, "bare.bin"), "bare.bin", false, std::nullopt);
    const PageSource reread = ParsePageSource(WritePageSource(back), "bare.txt");
    EXPECT_EQ(reread.cells, page.cells);
    EXPECT_EQ(reread.info.date, "00000000");
}

TEST(RoundTrip, AWholeStripExportsAsOneWidePicture) {
    const Strip strip = LoadStrip(ProgramsDir + "/strip280/art/strip.txt", 4);
    const CellGrid cells = ComposeStrip(strip);
    ASSERT_EQ(cells.width, 280);
    EXPECT_EQ(ImportBin(ExportBin(cells, strip.list.info), "strip").cells, cells);
    EXPECT_EQ(ImportAns(ExportAns(cells, strip.list.info), "strip").cells, cells);
    EXPECT_EQ(cells.At(7, 279), strip.pages[3].cells.At(7, 39));
}

TEST(RoundTrip, AnsImportReadsLineEndsAndCursorMovesAsArtFilesUseThem) {
    // A short row ended by CR LF, a cursor move, a colour change with bold.
    const std::string ans = "ab\r\n\x1B[3C\x1B[1;31;44mX\x1B[0m\x1B[2;1HZ";
    const auto art = ImportAns(ans, "hand.ans");
    ASSERT_EQ(art.cells.width, 80);
    EXPECT_EQ(art.cells.At(0, 0), (Cell{'a', 0x07}));
    EXPECT_EQ(art.cells.At(1, 3), (Cell{'X', 0x1C}));
    EXPECT_EQ(art.cells.At(1, 0), (Cell{'Z', 0x07}));
    EXPECT_THROW(ImportAns("\x1B[5q", "bad.ans"), ArtError);
}

}  // namespace
