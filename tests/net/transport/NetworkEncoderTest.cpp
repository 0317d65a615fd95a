/*
 * Checks the four-byte big-endian length header byte by byte, through the encoder and through the
 * conversion helpers beneath it.
 */
#include "net/transport/NetworkEncoder.h"

#include <gtest/gtest.h>

#include "net/transport/NetworkUtils.h"

namespace runmat {
namespace {

TEST(NetworkEncoder, PrefixesThePayloadWithItsBigEndianLength) {
    const Payload frame = NetworkEncoder().Encode({0xAA, 0xBB, 0xCC});
    EXPECT_EQ(frame, (Payload{0, 0, 0, 3, 0xAA, 0xBB, 0xCC}));
}

TEST(NetworkEncoder, EncodesAnEmptyPayloadAsAZeroLengthHeader) {
    EXPECT_EQ(NetworkEncoder().Encode({}), (Payload{0, 0, 0, 0}));
}

TEST(NetworkUtils, ConvertsLengthsToAndFromBigEndianBytes) {
    struct Case {
        std::int32_t value;
        std::array<std::uint8_t, 4> bytes;
    };
    // For 258 the low bytes are 1 and 2, as 1 * 256 + 2 = 258. The largest value and -1 check that
    // the sign bit survives both directions.
    const Case cases[] = {{0, {0, 0, 0, 0}},
                          {258, {0, 0, 1, 2}},
                          {0x7FFFFFFF, {0x7F, 0xFF, 0xFF, 0xFF}},
                          {-1, {0xFF, 0xFF, 0xFF, 0xFF}}};
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkUtils::intToByteArray(c.value), c.bytes) << c.value;
        EXPECT_EQ(NetworkUtils::byteArrayToInt(c.bytes), c.value) << c.value;
    }
}

// The bytes given are the low end of the number: 01 00 reads as 256, not as the upper half of a
// four-byte value.
TEST(NetworkUtils, ReadsShortHeadersAsTheirBigEndianValue) {
    const std::uint8_t twoBytes[] = {0x01, 0x00};
    EXPECT_EQ(NetworkUtils::byteArrayToInt(twoBytes), 256);
}

}  // namespace
}  // namespace runmat
