/*
 * Decodes hand-written byte sequences and checks the resulting messages or the errors. The first
 * tests cover valid input: known encodings, empty input, a standard stream and unknown fields that
 * have to be skipped. The others feed damaged input and check the exception, whose text joins the
 * path of the field, a reason and the byte offset. ParseHex turns spaced hex text into bytes and
 * decodes them as the given message type.
 */
#include "messages/codec/MessageReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "messages/MessageTestSupport.h"
#include "messages/codec/MessageKeyException.h"
#include "messages/config/GameConfig.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

using test::ParseHex;

TEST(MessageReader, ReadsTheWorkedEncodings) {
    // Tag 05 is field 0 with wire type 5 (fixed32). The bytes that follow are 0x3FC00000 with the
    // lowest byte first, which is 1.5.
    const Range minOnly = ParseHex<Range>("05 00 00 C0 3F");
    EXPECT_EQ(minOnly.min, 1.5f);
    EXPECT_EQ(minOnly.max, 0.0f);
    EXPECT_EQ(ParseHex<Range>("0D 00 00 00 40").max, 2.0f);
    // 96 01 is a varint: the low seven bits of 96 give 22, and 01 adds 1 x 128, which makes 150.
    EXPECT_EQ(ParseHex<PlayerSave>("08 96 01").money, 150);
    EXPECT_EQ(ParseHex<PlayerSave>("32 01 61 32 01 62").ownedCars,
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ParseHex<PlayerSave>("70 01 70 02").lastVideoForCoinsTimes,
              (std::vector<std::int64_t>{1, 2}));

    // Tag 02 is field 0 holding two bytes, and those bytes are again field 0 with length zero.
    // Each level exists although nothing in it is set.
    const GameConfig config = ParseHex<GameConfig>("02 02 02 00");
    ASSERT_TRUE(config.root.has_value());
    ASSERT_TRUE(config.root->carConfig.has_value());
    EXPECT_EQ(*config.root->carConfig, CarConfig{});
}

TEST(MessageReader, ReadsNoBytesAsAllDefaults) {
    const PlayerSave save = ParseHex<PlayerSave>("");
    EXPECT_EQ(save, PlayerSave{});
    EXPECT_FALSE(save.track.has_value());
    EXPECT_FALSE(save.tournamentInfo.has_value());
    EXPECT_TRUE(save.ownedCars.empty());
}

TEST(MessageReader, ReadsFieldZeroAsAPresentEmptyRoot) {
    const GameConfig config = ParseHex<GameConfig>("02 00");
    ASSERT_TRUE(config.root.has_value());
    EXPECT_FALSE(config.root->carConfig.has_value());
    EXPECT_TRUE(config.carPresets.empty());
    EXPECT_TRUE(config.tournamentTeams.empty());
}

TEST(MessageReader, ReadsAStream) {
    // The length 7 is passed explicitly, so the string does not depend on where a terminator would
    // be found.
    std::istringstream stream(std::string("\x08\x96\x01\x52\x02hi", 7));
    PlayerSave save;
    MessageReader::MergeFrom(save, stream);
    EXPECT_EQ(save.money, 150);
    EXPECT_EQ(save.username, "hi");
}

// The known fields at both ends show that each skip stops at the right byte; a skip one byte off
// would lose the username. In the group, BB 01 opens field 23 and BC 01 closes it, while 0B and 0C
// are the nested pair, so the skipper has to match end tags by depth.
TEST(MessageReader, SkipsUnknownFieldsOfEveryWireType) {
    // money 1, then unknown fields 20 (varint), 21 (fixed64), 22 (bytes), 23 (group holding a
    // nested group and a varint), 24 (fixed32), then username "x".
    const PlayerSave save = ParseHex<PlayerSave>(
        "08 01"
        " A0 01 FF 01"
        " A9 01 01 02 03 04 05 06 07 08"
        " B2 01 03 AA BB CC"
        " BB 01 0B 08 05 0C 10 07 BC 01"
        " C5 01 01 02 03 04"
        " 52 01 78");
    EXPECT_EQ(save.money, 1);
    EXPECT_EQ(save.username, "x");
}

TEST(MessageReader, ReportsMalformedInputWithItsOffset) {
    struct Case {
        const char* what;
        const char* hex;
        // Compared as a prefix of the exception text, so most cases can leave out the offset. A
        // separate check requires that some offset follows.
        const char* message;
    };
    // Most cases break one length or tag. In the endless varint, ten bytes in a row have the
    // continuation bit set, while a varint may have ten bytes at most. The negative length is FF
    // FF FF FF 0F, which is 0xFFFFFFFF and so -1 as an int32. The wrong wire type comes from tag
    // 0D, which is field 1, like money, but with type 5.
    const Case cases[] = {
        {"zero tag", "08 01 00",
         "PlayerSave: invalid tag (zero, malformed, or input ends inside the message) at byte 3"},
        {"varint never ends", "08 FF FF FF FF FF FF FF FF FF FF 01",
         "PlayerSave.money: malformed or truncated varint"},
        {"input ends inside a varint", "08 96", "PlayerSave.money: malformed or truncated varint"},
        {"string longer than the input", "52 05 61",
         "PlayerSave.username: input ends inside a string"},
        {"negative length", "52 FF FF FF FF 0F",
         "PlayerSave.username: malformed, truncated or negative length"},
        {"sub-message longer than the input", "4A 05 08 01",
         "PlayerSave.tournamentInfo: input ends inside an embedded message"},
        {"end-group tag with no group", "A4 01",
         "PlayerSave: cannot skip unknown field 20 (end-group): end-group tag without a group"},
        {"wire type 7", "A7 01", "PlayerSave: cannot skip unknown field 20 (invalid wire type 7)"},
        {"wrong wire type on a known field", "0D 00 00 00 00",
         "PlayerSave.money: wire type fixed32 where varint was expected"},
        {"fixed32 cut short", "C5 01 00 00", "PlayerSave: cannot skip unknown field 24 (fixed32)"},
    };
    for (const Case& c : cases) {
        try {
            ParseHex<PlayerSave>(c.hex);
            ADD_FAILURE() << c.what << ": parsed";
        } catch (const InvalidProtocolBufferException& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(" at byte "), std::string::npos) << c.what;
        }
    }
}

TEST(MessageReader, ReportsAFixedValueCutShort) {
    EXPECT_THROW(
        {
            try {
                ParseHex<Range>("05 00 00");
            } catch (const InvalidProtocolBufferException& e) {
                // The offset is where the input ended: one tag byte plus the two bytes that were
                // there.
                EXPECT_EQ(std::string(e.what()),
                          "Range.min: input ends inside a fixed32 value at byte 3");
                // Thrown on so that the surrounding EXPECT_THROW can see the type as well.
                throw;
            }
        },
        InvalidProtocolBufferException);
}

TEST(MessageReader, RejectsGroupsNestedDeeperThanTheLimit) {
    // Builds properly closed groups, so depth is the only thing that can be wrong. For depth 2 it
    // gives A3 01 A3 01 A4 01 A4 01.
    auto nested = [](int depth) {
        std::string hex;
        for (int i = 0; i < depth; ++i)
            hex += "A3 01 ";  // start group, field 20
        for (int i = 0; i < depth; ++i)
            hex += "A4 01 ";  // end group, field 20
        return hex;
    };
    // Skipping nested groups costs stack for each level, so input must not choose the depth
    // freely. The two depths lie on either side of the limit.
    EXPECT_NO_THROW(ParseHex<PlayerSave>(nested(MessageReader::kRecursionLimit - 1)));
    EXPECT_THROW(ParseHex<PlayerSave>(nested(MessageReader::kRecursionLimit + 1)),
                 InvalidProtocolBufferException);
}

TEST(MessageReader, ReportsTheFieldPathOfANestedError) {
    // tournamentInfo { raceInfos { TeamA: length 9 with 1 byte } }
    try {
        // The outer lengths 5 and 3 are correct and only the innermost 9 is too long, so the error
        // starts three fields down. Path must name each field on the way, and Reason holds neither
        // path nor offset.
        ParseHex<PlayerSave>("4A 05 12 03 2A 09 41");
        FAIL() << "parsed";
    } catch (const InvalidProtocolBufferException& e) {
        EXPECT_EQ(e.Path(), "PlayerSave.tournamentInfo.raceInfos.TeamA");
        EXPECT_EQ(e.Reason(), "input ends inside a string");
    }
}

}  // namespace
}  // namespace runmat
