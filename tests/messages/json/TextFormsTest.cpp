/*
 * Checks the two text forms for bytes, hex pairs and Base64, in both directions and on malformed
 * input. HexText::Parse throws on bad text, whereas Base64::Decode returns an empty optional.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "messages/json/Base64.h"
#include "messages/json/HexText.h"

namespace runmat {
namespace {

TEST(HexText, FormatsUpperCasePairsSeparatedBySpaces) {
    EXPECT_EQ(HexText::Format(Bytes{}), "");
    EXPECT_EQ(HexText::Format(Bytes{0x08, 0x96, 0x01, 0xAB}), "08 96 01 AB");
}

TEST(HexText, ParsesWithOrWithoutSpacesAndRejectsTheRest) {
    EXPECT_EQ(HexText::Parse("08 96 01"), (Bytes{0x08, 0x96, 0x01}));
    EXPECT_EQ(HexText::Parse("0896ab\n"), (Bytes{0x08, 0x96, 0xAB}));
    EXPECT_EQ(HexText::Parse(""), Bytes{});
    // Spaces may separate pairs but not split one, so 0 8 is refused although it has two digits.
    for (const char* bad : {"0", "0 8", "zz", "08-96", "config.bin"}) {
        EXPECT_FALSE(HexText::IsHex(bad)) << bad;
        EXPECT_THROW(HexText::Parse(bad), std::invalid_argument) << bad;
    }
}

// Lengths 1, 2 and 3 give two, one and no padding signs.
TEST(Base64, EncodesAndDecodesEveryPaddingLength) {
    const struct {
        Bytes bytes;
        const char* text;
    } cases[] = {
        {{}, ""},
        {{'f'}, "Zg=="},
        {{'f', 'o'}, "Zm8="},
        {{'f', 'o', 'o'}, "Zm9v"},
        {{0xFF, 0xFE, 0xFD, 0x00}, "//79AA=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        EXPECT_EQ(Base64::Decode(c.text), c.bytes) << c.text;
    }
    // In order: padding left out, a character after padding, too much padding, a character outside
    // the alphabet, and padding at the front.
    for (const char* bad : {"Zg", "Zg=a", "Z===", "Zm9v!A==", "=Zm9"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace runmat
