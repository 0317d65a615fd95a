/*
 * Pins down the JSON form of messages: the exact text written, equality after a round trip, and
 * the wording of errors. Tests either fill a message and compare the dump of ToJson, or send text
 * through FromText and expect a value or a MessageJsonError. Checks against a message's fields are
 * exercised through FromJson, while nesting depth and repeated keys are exercised on raw text
 * through MessageJson::Parse, with no message involved. Error texts start with the path to the bad
 * value, so moving or rewording that path breaks expectations here.
 */
#include "messages/json/MessageJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "messages/MessageTestSupport.h"
#include "messages/codec/MessageBaseImpl.h"
#include "messages/config/GameConfig.h"
#include "messages/json/GameMessageTypes.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

using Json = MessageJson::Json;

// Kinds the game's messages do not use, so the generic paths are covered too.
struct Sample final : MessageBase<Sample> {
    static constexpr std::string_view kTypeName = "Sample";
    std::optional<Bytes> blob;
    std::uint64_t big = 0;
    std::int32_t zigzag = 0;
    double precise = 0.0;
    std::vector<std::uint32_t> fixed;
    std::vector<Bytes> blobs;

    // The order of this tuple is the order ToJson prints in, which the expected text below relies
    // on. A codec argument changes only the binary encoding: zigzag and fixed still appear as
    // plain numbers in JSON.
    static constexpr auto Fields() {
        return std::tuple{
            Field<&Sample::blob>(1, "blob"),
            Field<&Sample::big>(2, "big"),
            Field<&Sample::zigzag, SInt32MessageCodec>(3, "zigzag"),
            Field<&Sample::precise>(4, "precise"),
            Field<&Sample::fixed, Fixed32MessageCodec>(5, "fixed", kFixed32Codec),
            Field<&Sample::blobs>(6, "blobs"),
        };
    }
};

// Starts from a default M, so keys missing from the text keep their defaults. It uses the
// library's own parser, not MessageJson::Parse, so the depth and repeated-key checks do not run
// here.
template <class M>
M FromText(const char* text) {
    M msg;
    MessageJson::FromJson(msg, Json::parse(text));
    return msg;
}

TEST(MessageJson, PrintsFieldsByNameInFieldOrderAndOmitsAbsentOnes) {
    PlayerSave save;
    // Set but empty still counts as present, so the expected text ends with "username":"".
    save.username = "";
    save.xp = 5'000'000'000LL;
    save.ownedCars = {"a"};
    // The map prints as an array of its values, and the entry at key 0 shows no id.
    save.tournamentInfo.emplace().raceInfos.TryAdd(0, TournamentRaceInfo{});
    save.tournamentInfo->raceInfos.Find(0)->Status = TournamentRaceStatus::BWin;
    EXPECT_EQ(
        MessageJson::ToJson(save).dump(),
        R"({"xp":5000000000,"ownedCars":["a"],"tournamentInfo":{"raceInfos":[{"Status":"BWin"}]},"username":""})");
}

TEST(MessageJson, RoundTripsAFullMessage) {
    GameConfig config;
    auto& root = config.root.emplace();
    root.betAmounts = {5, -3};
    root.timeBetweenHitSounds = 0.1f;
    auto& car = root.carConfig.emplace();
    car.randomSteer.emplace().min = -0.0f;
    car.layoutChances.push_back(CarLayoutChance{});
    car.layoutChances.back().carLayout = CarLayout::Random;
    ConfigCarPreset preset;
    preset.id = "x";
    preset.rarity = Rarity::Rare;
    // The map key has to match preset.id: the JSON array holds only the values, so reading back
    // takes the key from the id.
    config.carPresets.TryAdd("x", preset);

    const Json json = MessageJson::ToJson(config);
    // The float must print in its shortest form; widened to double, 0.1f would show as
    // 0.10000000149011612.
    EXPECT_EQ(json["root"]["timeBetweenHitSounds"].dump(), "0.1");
    GameConfig back;
    MessageJson::FromJson(back, json);
    EXPECT_EQ(back, config);
}

TEST(MessageJson, WritesSpecialFloatsAndUnknownEnumValues) {
    Range range;
    // JSON has no number literal for NaN or the infinities, so they travel as strings.
    range.min = std::numeric_limits<float>::quiet_NaN();
    range.max = -std::numeric_limits<float>::infinity();
    EXPECT_EQ(MessageJson::ToJson(range).dump(), R"({"min":"NaN","max":"-Infinity"})");
    // NaN never equals itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(FromText<Range>(R"({"min":"NaN"})").min));

    ConfigCarPreset preset;
    preset.rarity = static_cast<Rarity>(7);
    EXPECT_EQ(MessageJson::ToJson(preset).dump(), R"({"rarity":7})");
    EXPECT_EQ(FromText<ConfigCarPreset>(R"({"rarity":7})").rarity, static_cast<Rarity>(7));
}

TEST(MessageJson, ConvertsBytesAsBase64AndWideIntegers) {
    Sample sample;
    // Three bytes fill four base64 characters without padding, while the single byte 1 further
    // down becomes "AQ==". The "+" in "3q2+" also fixes the standard alphabet rather than the URL
    // one.
    sample.blob = Bytes{0xDE, 0xAD, 0xBE};
    sample.big = std::numeric_limits<std::uint64_t>::max();
    sample.zigzag = -2;
    sample.precise = 0.1;
    sample.fixed = {1, 2};
    sample.blobs = {Bytes{}, Bytes{1}};
    const Json json = MessageJson::ToJson(sample);
    EXPECT_EQ(
        json.dump(),
        R"({"blob":"3q2+","big":18446744073709551615,"zigzag":-2,"precise":0.1,"fixed":[1,2],"blobs":["","AQ=="]})");
    Sample back;
    MessageJson::FromJson(back, json);
    EXPECT_EQ(back, sample);
    // The binary round trip is what exercises the SInt32 and Fixed32 codecs, since JSON does not
    // show them.
    EXPECT_EQ(test::RoundTrip(sample), sample);
}

TEST(MessageJson, RejectsBadInputNamingTheKey) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Array positions in paths count from zero, and 2147483648 is one past the largest 32-bit
    // integer.
    const Case cases[] = {
        {R"({"mony":1})", "mony: unknown key for PlayerSave"},
        {R"({"money":"1"})",
         "money: expected an integer from -2147483648 to 2147483647, got string \"1\""},
        {R"({"money":2147483648})", "money: expected an integer from -2147483648 to 2147483647"},
        {R"({"money":1.5})", "money: expected an integer"},
        {R"({"musicOn":1})", "musicOn: expected true or false, got number 1"},
        {R"({"username":null})", "username: expected a string, got null null"},
        {R"({"ownedCars":"a"})", "ownedCars: expected an array"},
        {R"({"ownedCars":["a",2]})", "ownedCars[1]: expected a string"},
        {R"({"tournamentInfo":{"raceInfos":[{"id":1},{"id":1}]}})",
         "tournamentInfo.raceInfos[1]: duplicate key 1"},
        {R"({"tournamentInfo":{"raceInfos":[{"Status":"Won"}]}})",
         "tournamentInfo.raceInfos[0].Status: expected one of WaitingToStart, WaitingOnPrevious, "
         "AWin, BWin"},
        {R"({"tournamentInfo":{"finished":true,"x":{}}})",
         "tournamentInfo.x: unknown key for TournamentInfo"},
        {R"({"tournamentInfo":[]})", "tournamentInfo: expected an object"},
        {R"([])", "expected an object"},
    };
    for (const Case& c : cases) {
        try {
            FromText<PlayerSave>(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const MessageJsonError& e) {
            // Only the start is compared, so a row may leave out the tail, such as the value that
            // was found.
            EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << c.json << " -> " << e.what();
        }
    }
}

TEST(MessageJson, UnknownKeysListTheKeysOfTheirMessage) {
    try {
        FromText<Range>(R"({"mid":1})");
        ADD_FAILURE() << "an unknown key was accepted";
    } catch (const MessageJsonError& e) {
        EXPECT_STREQ(e.what(), "mid: unknown key for Range; its keys are min, max");
    }
}

TEST(MessageJson, ParseRefusesDeepNestingAndRepeatedKeysNamingThePath) {
    // nested(2) gives "[[]]", so depth counts the open brackets at the innermost point.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '[') +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    EXPECT_NO_THROW(MessageJson::Parse(nested(64)));
    struct Case {
        std::string text;
        const char* error;
    };
    // An empty error marks text that must be accepted. The last row closes a deep value before the
    // repeated key, so the path must have shrunk back to [1].x by then.
    const Case cases[] = {
        {nested(65), "[0][0]"},
        {nested(100'000), "nested deeper than 64 levels"},
        {R"({"a":{"b":[{"c":[]}]}})", ""},
        {R"({"root":{"tracks":[{},{"cost":1,"cost":2}]}})", "root.tracks[1].cost: repeated key"},
        {R"({"money":1,"money":2})", "money: repeated key"},
        {R"([1,{"x":{"deep":[[[]]]},"x":0}])", "[1].x: repeated key"},
    };
    for (const Case& c : cases) {
        try {
            MessageJson::Parse(c.text);
            EXPECT_STREQ(c.error, "") << c.text.substr(0, 60) << " was accepted";
        } catch (const MessageJsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.text.substr(0, 60) << " -> " << e.what();
            // Searching for an empty string succeeds in any message, so without this check a row
            // meant to be accepted would pass even when Parse throws.
            EXPECT_STRNE(c.error, "") << e.what();
        }
    }
    // Malformed text surfaces as the library's parse_error, not as MessageJsonError.
    EXPECT_THROW(MessageJson::Parse("{oops"), Json::parse_error);
}

TEST(MessageJson, ShowsOnlyTheStartOfAHugeOrDeepWrongValue) {
    Json deep = Json::array();
    Json* inner = &deep;
    // Built in a loop by stepping into the newest array, giving 200,001 levels without recursion.
    for (int i = 0; i < 200'000; ++i) {
        inner->push_back(Json::array());
        inner = &inner->back();
    }
    try {
        MessageJson::Fail("money", "expected an integer", deep);
    } catch (const MessageJsonError& e) {
        // 37 characters of the value plus "..." make 40 in all, however large the value is.
        EXPECT_EQ(std::string(e.what()),
                  "money: expected an integer, got array " + std::string(37, '[') + "...");
    }
    // The text up to and including the quote that opens the long string takes 19 characters, which
    // leaves 18 of the 37 for x.
    try {
        MessageJson::Fail(
            "username", "expected a string",
            Json::parse(R"({"k":[1,2,{"long":")" + std::string(1'000'000, 'x') + R"("}]})"));
    } catch (const MessageJsonError& e) {
        // The first 37 characters of the value's text.
        EXPECT_EQ(std::string(e.what()),
                  R"(username: expected a string, got object {"k":[1,2,{"long":")" +
                      std::string(18, 'x') + "...");
    }
}

TEST(MessageJson, RejectsMapEntriesWithoutAKeyAndBadFloatsAndBytes) {
    EXPECT_THROW(FromText<GameConfig>(R"({"carPresets":[{"cost":1}]})"), MessageJsonError);
    // 1e40 fits a double but is beyond the float maximum of about 3.4e38, so the range check has
    // to be made for float.
    EXPECT_THROW(FromText<Range>(R"({"min":1e40})"), MessageJsonError);
    EXPECT_THROW(FromText<Range>(R"({"min":"fast"})"), MessageJsonError);
    EXPECT_THROW(FromText<Sample>(R"({"blob":"not base64!"})"), MessageJsonError);
    EXPECT_THROW(FromText<Sample>(R"({"big":-1})"), MessageJsonError);
}

}  // namespace
}  // namespace runmat
