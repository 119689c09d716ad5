// The SAUCE record written with an export decodes to what was written.
#include <gtest/gtest.h>

#include <string>

#include "art_fixture.h"
#include "tools/formats/ans_writer.h"
#include "tools/formats/bin_writer.h"
#include "tools/formats/sauce.h"

namespace {

using namespace art;

// Checks the SAUCE record from both ends: the first test exports a page and decodes the record
// found behind the art, the second encodes a record by hand and looks at its bytes. DecodeSauce
// reads from the end of whatever it is given, so it takes a whole export as well as a bare record.
TEST(Sauce, BinAndAnsExportsCarryTheirFacts) {
    const PageSource page = art_test::EveryCellPage("\x0A\x0D\x1A\x1B");
    const ArtInfo info{"VaNTiLORE: title", "QuiNDAX", "VaNTiLORE", "20261218"};
    struct Case {
        std::string bytes;
        std::uint8_t dataType, fileType;
        std::uint16_t tinfo1, tinfo2;
    };
    // .BIN keeps its width in the file type as half the columns, 40 for 80, and leaves both tinfo
    // fields 0. .ANS keeps columns and rows there.
    const Case cases[] = {
        {ExportBin(page.cells, info), SauceBinaryText, 40, 0, 0},
        {ExportAns(page.cells, info), SauceCharacterData, SauceAnsiFile, 80, 25},
    };
    for (const Case& c : cases) {
        const auto sauce = DecodeSauce(c.bytes);
        ASSERT_TRUE(sauce);
        EXPECT_EQ(sauce->info, info);
        EXPECT_EQ(sauce->dataType, c.dataType);
        EXPECT_EQ(sauce->fileType, c.fileType);
        EXPECT_EQ(sauce->tinfo1, c.tinfo1);
        EXPECT_EQ(sauce->tinfo2, c.tinfo2);
        EXPECT_EQ(sauce->font, "IBM VGA");
        EXPECT_EQ(sauce->flags, SauceLetterSpacing8);
        EXPECT_EQ(sauce->comments, 0);
        // The art, then 1Ah, then exactly the 128-byte record.
        ASSERT_EQ(c.bytes.size(), sauce->fileSize + 1u + SauceBytes);
        EXPECT_EQ(c.bytes[sauce->fileSize], '\x1A');
        EXPECT_EQ(c.bytes.substr(sauce->fileSize + 1, 7), "SAUCE00");
    }
    EXPECT_EQ(DecodeSauce(cases[0].bytes)->fileSize, 4000u);
}

TEST(Sauce, FieldsAreCodePage437PaddedAsTheLayoutSays) {
    SauceRecord record;
    record.info = {"Caf\u00E9 \u2591\u2592", "QuiNDAX", "VaNTiLORE", "20261218"};
    // Four different bytes, so a wrong byte order shows: the low byte, 04, must come first.
    record.fileSize = 0x01020304;
    record.dataType = SauceBinaryText;
    record.fileType = 140;
    record.font = "IBM VGA";
    const std::string bytes = EncodeSauce(record);
    ASSERT_EQ(bytes.size(), 128u);
    // Seven characters take one byte each, though twelve in UTF-8, and 28 spaces fill the field to
    // 35.
    EXPECT_EQ(bytes.substr(7, 35), std::string("Caf\x82 \xB0\xB1") + std::string(28, ' '));
    EXPECT_EQ(bytes.substr(42, 20), "QuiNDAX" + std::string(13, ' '));
    EXPECT_EQ(bytes.substr(82, 8), "20261218");
    EXPECT_EQ(bytes.substr(90, 4), std::string("\x04\x03\x02\x01", 4));
    EXPECT_EQ(static_cast<unsigned char>(bytes[95]), 140);
    // Unlike the text fields, the font is filled up with zero bytes.
    EXPECT_EQ(bytes.substr(106, 22), std::string("IBM VGA") + std::string(15, '\0'));
    EXPECT_EQ(DecodeSauce(bytes), record);
}

}  // namespace
