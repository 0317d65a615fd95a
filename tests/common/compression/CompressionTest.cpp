/*
 * Checks that compression and decompression undo each other, that the packed form is gzip, and
 * that damaged or oversized input ends in a CompressionError. Inputs are built in memory, with
 * random ones drawn from fixed seeds so that a failure repeats.
 */
#include "common/compression/Compression.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>

namespace runmat {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromText(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(generator());
    return bytes;
}

TEST(Compression, RoundTripsArraysOfEverySize) {
    // Covers nothing, one byte, short text, a long run of one letter, and 12305 random bytes,
    // which is 17 past a multiple of 4096.
    const Bytes inputs[] = {
        {}, {0x42}, FromText("hello, gateway"), Bytes(100000, 'a'), RandomBytes(3 * 4096 + 17, 7),
    };
    for (const Bytes& input : inputs) {
        EXPECT_EQ(Compression::Decompress(Compression::Compress(input)), input) << input.size();
    }
}

TEST(Compression, WritesAGzipHeaderAndShrinksRepetitiveData) {
    const Bytes packed = Compression::Compress(Bytes(100000, 'a'));
    // A gzip member has at least a 10-byte header and an 8-byte trailer. Stopping here also keeps
    // the indexing below in range.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(packed[0], 0x1f);
    EXPECT_EQ(packed[1], 0x8b);
    EXPECT_EQ(packed[2], 8);  // deflate
    EXPECT_LT(packed.size(), 1000u);
}

TEST(Compression, DecodesConcatenatedMembers) {
    Bytes both = Compression::Compress(FromText("first "));
    const Bytes second = Compression::Compress(FromText("second"));
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Compression::Decompress(both), FromText("first second"));
}

TEST(Compression, RejectsInputThatIsNotAnIntactGzipStream) {
    const Bytes good = Compression::Compress(FromText("some payload that is long enough"));
    Bytes flipped = good;
    // The last 8 bytes are the CRC-32 and then the length, 4 bytes each, so the sixth from the end
    // belongs to the CRC.
    flipped[good.size() - 6] ^= 0xff;  // inside the CRC-32
    Bytes badHeader = good;
    badHeader[0] = 0x00;
    Bytes trailing = good;
    trailing.push_back(0x55);
    const Bytes cases[] = {
        {},
        FromText("plain text, not gzip"),
        Bytes(good.begin(), good.begin() + 10),
        Bytes(good.begin(), good.end() - 1),
        flipped,
        badHeader,
        trailing,
        RandomBytes(5000, 3),
    };
    for (const Bytes& input : cases) {
        EXPECT_THROW(Compression::Decompress(input), CompressionError) << input.size();
    }
}

TEST(Compression, SurvivesEveryTruncationAndByteFlipOfAValidStream) {
    const Bytes good = Compression::Compress(RandomBytes(600, 11));
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        EXPECT_THROW(Compression::Decompress(Bytes(good.begin(), good.begin() + cut)),
                     CompressionError)
            << cut;
    }
    for (std::size_t at = 0; at < good.size(); ++at) {
        Bytes damaged = good;
        // XOR with a nonzero value changes the byte whatever it was.
        damaged[at] ^= 0x5a;
        try {
            // A flip in an unused header field can still decode; anything else must throw.
            const Bytes out = Compression::Decompress(damaged);
            // Only the 10 header bytes, offsets 0 to 9, may be damaged without an error.
            EXPECT_LT(at, 10u) << "damage at " << at << " went unnoticed";
        } catch (const CompressionError&) {
        }
    }
}

TEST(Compression, RefusesOutputBeyondTheSizeLimit) {
    const Bytes bomb = Compression::Compress(Bytes(1 << 20, 0));
    EXPECT_THROW(Compression::Decompress(bomb, 1000), CompressionError);
    // The limit is inclusive: output of exactly 1048576 bytes still passes.
    EXPECT_EQ(Compression::Decompress(bomb, 1 << 20).size(), std::size_t{1} << 20);
}

}  // namespace
}  // namespace runmat
