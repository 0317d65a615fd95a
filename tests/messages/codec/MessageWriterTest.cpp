#include "messages/codec/MessageWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages/MessageTestSupport.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

using test::EncodeHex;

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

TEST(MessageWriter, WritesPresenceByKind) {
    struct Case {
        const char* what;
        PlayerSave save;
        const char* hex;
    };
    PlayerSave emptyName;
    emptyName.username = "";
    PlayerSave negative;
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

TEST(MessageWriter, SkipsNegativeZeroButWritesNaN) {
    Range negativeZero;
    negativeZero.min = -0.0f;
    EXPECT_EQ(EncodeHex(negativeZero), "");

    Range nan;
    nan.max = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(EncodeHex(nan), "0D 00 00 C0 7F");
}

TEST(MessageWriter, WritesExactlyTheCalculatedSize) {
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

}  // namespace
}  // namespace runmat
