/*
 * Checks the low-level writers that put values straight into a byte array, together with the
 * codecs built on them. WrittenExactly gives each writer a buffer of just the calculated size, and
 * ReadExactly decodes the bytes and checks that nothing is left over, so size, writing and reading
 * have to agree. The last two tests cut encoded saves at each possible length and check that a cut
 * inside a field throws.
 */
#include "messages/codec/WireArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "messages/MessageTestSupport.h"
#include "messages/codec/ElementCodecs.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

std::string Hex(const Bytes& bytes) {
    return HexText::Format(bytes);
}

// Writes with `write` into a buffer of exactly `size` bytes (so that a sanitiser sees any
// byte written past it) and checks the writer ended there.
template <class Write>
Bytes WrittenExactly(std::size_t size, Write&& write) {
    Bytes out(size);
    const std::uint8_t* end = write(out.data());
    // The writer returns the position after its last byte, so an end short of the buffer means the
    // size was calculated too large.
    EXPECT_EQ(static_cast<std::size_t>(end - out.data()), size);
    return out;
}

// Reads one value with `read` from `bytes`, which must hold exactly that value.
template <class Read>
auto ReadExactly(const Bytes& bytes, Read&& read) {
    CodedInputStream input(bytes.data(), static_cast<int>(bytes.size()));
    const auto value = read(input);
    EXPECT_EQ(input.CurrentPosition(), static_cast<int>(bytes.size()));
    return value;
}

TEST(WireArray, WritesAndReadsVarintEdgeValues) {
    struct Case {
        std::uint64_t value;
        const char* hex;
    };
    // The values sit where the length changes, since each byte carries seven bits: 127 is the last
    // to fit one byte and 16383 the last to fit two. For 300 the low seven bits are 44, written as
    // AC with the continuation bit, and 02 holds the rest. Bit 63 comes after nine groups of
    // seven, so it lands alone in a tenth byte.
    const Case cases[] = {
        {0, "00"},
        {1, "01"},
        {127, "7F"},
        {128, "80 01"},
        {300, "AC 02"},
        {16383, "FF 7F"},
        {16384, "80 80 01"},
        {0xFFFFFFFFull, "FF FF FF FF 0F"},
        {0x100000000ull, "80 80 80 80 10"},
        {1ull << 63, "80 80 80 80 80 80 80 80 80 01"},
        {std::numeric_limits<std::uint64_t>::max(), "FF FF FF FF FF FF FF FF FF 01"},
    };
    for (const Case& c : cases) {
        const std::size_t size = UInt64MessageCodec::Size(c.value);
        const Bytes bytes = WrittenExactly(
            size, [&](std::uint8_t* at) { return UInt64MessageCodec::WriteToArray(c.value, at); });
        EXPECT_EQ(Hex(bytes), c.hex) << c.value;
        EXPECT_EQ(ReadExactly(bytes, UInt64MessageCodec::Read), c.value) << c.hex;
        // The 32-bit writer must give the same bytes as the 64-bit one wherever both can hold the
        // value.
        if (c.value <= 0xFFFFFFFFull) {
            const auto narrow = static_cast<std::uint32_t>(c.value);
            EXPECT_EQ(
                Hex(WrittenExactly(
                    size, [&](std::uint8_t* at) { return WireArray::WriteVarint32(narrow, at); })),
                c.hex);
        }
    }
}

TEST(WireArray, WritesNegativeInt32AsTenBytesAndReadsThemBack) {
    struct Case {
        std::int32_t value;
        const char* hex;
    };
    // The smallest int32 widens to 0xFFFFFFFF80000000. Its low 28 bits are zero, giving four bytes
    // of 80; the next seven bits are 1111000, which with the continuation bit is F8, and the sign
    // bits fill the rest. The largest has 31 bits and needs only five bytes.
    const Case cases[] = {
        {-1, "FF FF FF FF FF FF FF FF FF 01"},
        {std::numeric_limits<std::int32_t>::min(), "80 80 80 80 F8 FF FF FF FF 01"},
        {std::numeric_limits<std::int32_t>::max(), "FF FF FF FF 07"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = WrittenExactly(Int32MessageCodec::Size(c.value), [&](std::uint8_t* at) {
            return Int32MessageCodec::WriteToArray(c.value, at);
        });
        EXPECT_EQ(Hex(bytes), c.hex) << c.value;
        EXPECT_EQ(ReadExactly(bytes, Int32MessageCodec::Read), c.value) << c.hex;
    }
}

TEST(WireArray, WritesFixedValuesLittleEndian) {
    EXPECT_EQ(Hex(WrittenExactly(
                  4, [](std::uint8_t* at) { return WireArray::WriteFixed32(0x01020304u, at); })),
              "04 03 02 01");
    EXPECT_EQ(Hex(WrittenExactly(8,
                                 [](std::uint8_t* at) {
                                     return WireArray::WriteFixed64(0x0102030405060708ull, at);
                                 })),
              "08 07 06 05 04 03 02 01");
}

TEST(WireArray, CopiesStringsOfEveryShortLengthExactly) {
    // Short copies are often done in blocks of fixed size, where mistakes show only at certain
    // lengths, so each length from 0 to 40 is tried.
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        const Bytes bytes = WrittenExactly(StringMessageCodec::Size(text), [&](std::uint8_t* at) {
            return StringMessageCodec::WriteToArray(text, at);
        });
        // A length below 128 fits in one byte, so the text starts at index 1.
        ASSERT_EQ(bytes[0], length);
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.end()), text) << length;
        EXPECT_EQ(ReadExactly(bytes, StringMessageCodec::Read), text) << length;
    }
    // An empty vector may return a null data pointer, so the writer has to manage with no source
    // bytes and still put down the zero length.
    EXPECT_EQ(
        Hex(WrittenExactly(
            1, [](std::uint8_t* at) { return BytesMessageCodec::WriteToArray(Bytes{}, at); })),
        "00");
}

TEST(WireArray, ReportsEveryTruncationOfAVarintField) {
    // money = -1 (ten-byte varint), then xp = 2^62 (nine bytes); every cut inside a field fails.
    PlayerSave save;
    save.money = -1;
    save.xp = std::int64_t{1} << 62;
    const Bytes whole = MessageWriter::ToBytes(save);
    // One tag byte comes before each value. 2^62 needs 63 bits, which is exactly nine groups of
    // seven.
    ASSERT_EQ(whole.size(), 1u + 10 + 1 + 9);
    // Starts at 1 because empty input is a valid message with only defaults.
    for (std::size_t length = 1; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        PlayerSave parsed;
        // Tag and value of money take 1 + 10 bytes, so this cut ends on a field boundary and
        // parses.
        if (length == 11) {  // between the two fields
            MessageReader::MergeFrom(parsed, std::span<const std::uint8_t>(cut));
            EXPECT_EQ(parsed.money, -1);
            continue;
        }
        EXPECT_THROW(MessageReader::MergeFrom(parsed, std::span<const std::uint8_t>(cut)),
                     InvalidProtocolBufferException)
            << length;
    }
}

TEST(WireArray, CutsOfAFullSaveFailCleanlyOrReadAWholeFieldPrefix) {
    PlayerSave save;
    save.money = 12345;
    save.xp = 16050;
    save.track = "Track3";
    // The 130 characters need a two-byte length, so one of the cuts falls inside a length.
    save.ownedCars = {"car_000", "car_001", std::string(130, 'c')};
    auto& tournament = save.tournamentInfo.emplace();
    for (int id = 0; id < 3; ++id) {
        TournamentRaceInfo race;
        race.id = id;
        race.previousRaces = {2 * id + 1, 2 * id + 2};
        race.nextRaceId = -1;
        race.TeamA = "Tournament Team";
        tournament.raceInfos.TryAdd(id, race);
    }
    save.username = "Speedy";
    save.lastVideoForCoinsTimes = {1766390000, 1766390600};
    save.tournamentRaces = 9;
    const Bytes whole = MessageWriter::ToBytes(save);

    int parsedCuts = 0;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        // A fresh save for each cut, because reading merges into the target and would append to
        // lists left from the cut before.
        PlayerSave parsed;
        try {
            MessageReader::MergeFrom(parsed, std::span<const std::uint8_t>(cut));
        } catch (const InvalidProtocolBufferException&) {
            // Throwing is the expected result for a cut inside a field. That includes cuts between
            // the tournament's own fields, since its length then reaches past the end.
            continue;
        }
        // Only a cut between top-level fields parses, and then it is exactly those fields.
        EXPECT_EQ(MessageWriter::ToBytes(parsed), cut) << length;
        ++parsedCuts;
    }
    // Money, xp, track, three cars, the tournament, username, two video times and tournamentRaces
    // make 1+1+1+3+1+1+2+1 = 11. The cut at length 0 counts, while the whole save is not among the
    // cuts.
    EXPECT_EQ(parsedCuts, 11);  // before each of the 11 top-level field occurrences
}

}  // namespace
}  // namespace runmat
