/*
 * Checks the bytes that messages encode to, first against known hex and then against the writer's
 * own size calculation. Further tests encode one message again after a nested change, since sizes
 * remembered from an earlier encoding must not leak into the next, and compare the array output
 * with output through a protobuf stream. SaveWithTournament supplies the nested sample for both.
 */
#include "messages/codec/MessageWriter.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "messages/MessageTestSupport.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

using test::EncodeHex;

// These are the same pairs of message and bytes that the reader test decodes, so both directions
// are held to one format.
TEST(MessageWriter, ProducesTheWorkedEncodings) {
    Range minOnly;
    minOnly.min = 1.5f;
    Range maxOnly;
    maxOnly.max = 2.0f;
    PlayerSave money;
    money.money = 150;
    PlayerSave cars;
    cars.ownedCars = {"a", "b"};
    PlayerSave videos;
    videos.lastVideoForCoinsTimes = {1, 2};
    GameConfig config;
    config.root.emplace().carConfig.emplace();

    EXPECT_EQ(EncodeHex(minOnly), "05 00 00 C0 3F");
    EXPECT_EQ(EncodeHex(maxOnly), "0D 00 00 00 40");
    EXPECT_EQ(EncodeHex(money), "08 96 01");
    EXPECT_EQ(EncodeHex(cars), "32 01 61 32 01 62");
    EXPECT_EQ(EncodeHex(videos), "70 01 70 02");
    EXPECT_EQ(EncodeHex(config), "02 02 02 00");
}

TEST(MessageWriter, WritesNothingForDefaults) {
    EXPECT_TRUE(MessageWriter::ToBytes(GameConfig{}).empty());
    EXPECT_TRUE(MessageWriter::ToBytes(PlayerSave{}).empty());
    EXPECT_TRUE(MessageWriter::ToBytes(Range{}).empty());
}

// Strings and sub-messages know whether they are present, so an empty one still costs a tag and a
// zero length. Plain numbers and bools have no such state and are written only when they differ
// from zero or false.
TEST(MessageWriter, WritesPresenceByKind) {
    struct Case {
        const char* what;
        PlayerSave save;
        const char* hex;
    };
    PlayerSave emptyName;
    emptyName.username = "";
    PlayerSave negative;
    // A negative int32 is sign-extended to 64 bits before encoding, which takes ten varint bytes.
    negative.money = -1;
    PlayerSave emptyTournament;
    emptyTournament.tournamentInfo.emplace();
    PlayerSave flags;
    flags.musicOn = true;
    flags.soundOn = false;
    const Case cases[] = {
        {"an empty string is its tag and a zero length", emptyName, "52 00"},
        {"a negative int32 is a ten-byte varint", negative, "08 FF FF FF FF FF FF FF FF FF 01"},
        {"an empty sub-message is its tag and a zero length", emptyTournament, "4A 00"},
        {"only true bools are written", flags, "60 01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeHex(c.save), c.hex) << c.what;
}

// Negative zero compares equal to zero and so counts as the default. NaN is unequal to zero and
// must be written, here as 0x7FC00000 with the lowest byte first.
TEST(MessageWriter, SkipsNegativeZeroButWritesNaN) {
    Range negativeZero;
    negativeZero.min = -0.0f;
    EXPECT_EQ(EncodeHex(negativeZero), "");

    Range nan;
    nan.max = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(EncodeHex(nan), "0D 00 00 C0 7F");
}

TEST(MessageWriter, WritesExactlyTheCalculatedSize) {
    // The values are picked for their varied sizes: -5 takes ten bytes, 1 << 20 takes three, and
    // the 300 characters need a two-byte length. The three layout entries hold only defaults.
    GameConfig config;
    auto& root = config.root.emplace();
    root.betAmounts = {10, -5, 1 << 20};
    root.chatMessages = {"hi", std::string(300, 'x')};
    root.carConfig.emplace().layoutChances.resize(3);
    ConfigCarPreset preset;
    preset.id = "car";
    preset.grip = 1.25f;
    config.carPresets.TryAdd("car", preset);
    EXPECT_EQ(MessageWriter::ToBytes(config).size(), config.CalculateSize());
}

// A save with a tournament whose race names and lists can grow past a length byte.
PlayerSave SaveWithTournament() {
    PlayerSave save;
    save.money = 40;
    save.username = "Ann";
    auto& tournament = save.tournamentInfo.emplace();
    for (int id = 0; id < 3; ++id) {
        TournamentRaceInfo race;
        // The id must agree with the map key, since decoding keys the race by its id.
        race.id = id;
        race.TeamA = "A";
        race.previousRaces = {1, 2};
        tournament.raceInfos.TryAdd(id, race);
    }
    return save;
}

TEST(MessageWriter, EncodesANestedChangeMadeAfterAnEarlierEncoding) {
    PlayerSave save = SaveWithTournament();
    // This encoding leaves sizes remembered in the nested messages. The next one has to work them
    // out again, or its length prefixes would describe the old content.
    const Bytes before = MessageWriter::ToBytes(save);

    // Grows a message two levels down past a one-byte length, and empties a list beside it.
    TournamentRaceInfo& race = *save.tournamentInfo->raceInfos.Find(1);
    // From 1 to 200 characters is 199 more. The string, the race and the tournament each pass 127
    // bytes, so each length prefix grows from one byte to two. The reference is used again further
    // down, so the test must not add or remove races in between.
    race.TeamA = std::string(200, 'x');
    save.tournamentInfo->raceInfos.Find(2)->previousRaces.clear();

    const Bytes after = MessageWriter::ToBytes(save);
    const PlayerSave fresh = save.Clone();  // a copy starts with no remembered sizes
    EXPECT_EQ(after, MessageWriter::ToBytes(fresh));
    // 199 more characters, one more length byte for each of the string, the race and the
    // tournament, two list elements (two bytes each) fewer.
    EXPECT_EQ(after.size(), before.size() + 199 + 3 - 4);
    EXPECT_EQ(test::RoundTrip(save), save);

    // And back: shrinking to the old content gives the old bytes.
    race.TeamA = "A";
    save.tournamentInfo->raceInfos.Find(2)->previousRaces = {1, 2};
    EXPECT_EQ(MessageWriter::ToBytes(save), before);
}

// The result must not depend on how the output is cut up. With blocks of 3 bytes, even a tag and a
// short value can straddle two buffers, while a single block leaves room for the whole message.
TEST(MessageWriter, WritesTheSameBytesToAStreamOfSmallPieces) {
    PlayerSave save = SaveWithTournament();
    save.tournamentInfo->raceInfos.Find(0)->TeamB = std::string(150, 'y');
    const Bytes expected = MessageWriter::ToBytes(save);

    struct Case {
        const char* what;
        int blockSize;  // the stream hands out buffers of this many bytes
    };
    for (const Case c : {Case{"pieces smaller than a field", 3},
                         Case{"one piece for everything", static_cast<int>(expected.size())}}) {
        // The spare 8 bytes leave room for output that is too long, which then shows up as a
        // mismatch.
        Bytes out(expected.size() + 8);
        int written = 0;
        {
            // Both streams live in an inner scope, so they are gone before the buffer is resized
            // and compared.
            google::protobuf::io::ArrayOutputStream stream(out.data(), static_cast<int>(out.size()),
                                                           c.blockSize);
            CodedOutputStream coded(&stream);
            save.WriteTo(coded);
            // Hands the unused rest of the current block back to the underlying stream.
            coded.Trim();
            written = static_cast<int>(coded.ByteCount());
        }
        out.resize(static_cast<std::size_t>(written));
        EXPECT_EQ(out, expected) << c.what;
    }
}

}  // namespace
}  // namespace runmat
