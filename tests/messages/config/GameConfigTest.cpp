/*
 * Checks how the configuration handles its two keyed collections, car presets and tournament
 * teams. On the wire they are plain repeated messages; in memory they are maps keyed by a string
 * inside each message. The tests cover the order of writing, the errors for duplicate or absent
 * keys, the rebuilding of a map after an id has changed, and merging.
 */
#include "messages/config/GameConfig.h"

#include <gtest/gtest.h>

#include "messages/MessageTestSupport.h"
#include "messages/codec/MessageKeyException.h"

namespace runmat {
namespace {

using test::EncodeHex;
using test::ParseHex;

ConfigCarPreset Preset(std::string id, float grip) {
    ConfigCarPreset preset;
    preset.id = std::move(id);
    preset.grip = grip;
    return preset;
}

TEST(GameConfig, WritesPresetsAsRepeatedMessagesInMapOrder) {
    GameConfig config;
    config.carPresets.TryAdd("b", Preset("b", 0));
    config.carPresets.TryAdd("a", Preset("a", 0));
    // Each entry is field 1 with three bytes inside: tag 02, length 1 and the id. The map key is
    // not written separately, and a grip of 0 adds nothing. The order is b, a, as inserted, not
    // sorted.
    EXPECT_EQ(EncodeHex(config), "0A 03 02 01 62 0A 03 02 01 61");
    const GameConfig back = test::RoundTrip(config);
    EXPECT_EQ(back.carPresets.begin()->key, "b");
    EXPECT_EQ(back, config);
}

TEST(GameConfig, FailsTheParseOnADuplicateOrAbsentKey) {
    struct Case {
        const char* what;
        const char* hex;
        const char* reason;
    };
    // The preset without an id holds only field 3 with value 5, and the nameless team only field 1
    // with the text a. Neither contains field 0, from which the key is taken.
    const Case cases[] = {
        {"two presets with one id", "0A 03 02 01 61 0A 03 02 01 61", "duplicate key \"a\""},
        {"a preset without id", "0A 02 18 05", "entry without a key"},
        {"two teams with one name", "12 03 02 01 54 12 03 02 01 54", "duplicate key \"T\""},
        {"a team without a name", "12 03 0A 01 61", "entry without a key"},
    };
    for (const Case& c : cases) {
        try {
            ParseHex<GameConfig>(c.hex);
            ADD_FAILURE() << c.what << ": parsed";
        } catch (const MessageKeyException& e) {
            EXPECT_EQ(e.Reason(), c.reason) << c.what;
        }
    }
}

TEST(GameConfig, AcceptsAnEmptyStringKey) {
    // The id is there with length zero, which differs from an entry where field 0 does not occur.
    const GameConfig config = ParseHex<GameConfig>("0A 02 02 00");
    EXPECT_TRUE(config.carPresets.Contains(""));
}

// Field 3 comes three times, as bytes (1A), varint (18) and fixed32 (1D). It has to be skipped by
// its wire type each time for the preset behind it to be read.
TEST(GameConfig, SkipsFieldThreeOfAnyContent) {
    const GameConfig config =
        ParseHex<GameConfig>("1A 02 08 01 18 05 1D 00 00 00 00 0A 03 02 01 61");
    EXPECT_TRUE(config.carPresets.Contains("a"));
}

TEST(GameConfig, RefreshRekeysPresetsByTheirCurrentIds) {
    GameConfig config;
    config.carPresets.TryAdd("old", Preset("old", 1));
    // Changes only the id inside the preset. The map goes on finding it under the old key until
    // the refresh.
    GameConfig::SetcarPresetsItemKey(*config.carPresets.Find("old"), "new");
    EXPECT_TRUE(config.carPresets.Contains("old"));
    config.RefreshcarPresetsMap();
    EXPECT_FALSE(config.carPresets.Contains("old"));
    ASSERT_TRUE(config.carPresets.Contains("new"));
    EXPECT_EQ(GameConfig::GetcarPresetsItemKey(*config.carPresets.Find("new")), "new");

    // Stored under its own key, but with the id of another preset, so rebuilding by id meets new
    // twice.
    config.carPresets.TryAdd("other", Preset("new", 2));
    EXPECT_THROW(config.RefreshcarPresetsMap(), MessageKeyException);
}

TEST(GameConfig, RefreshRekeysTeams) {
    GameConfig config;
    TournamentTeam team;
    team.TeamName = "A";
    config.tournamentTeams.TryAdd("A", team);
    GameConfig::SettournamentTeamsItemKey(*config.tournamentTeams.Find("A"), "B");
    config.RefreshtournamentTeamsMap();
    EXPECT_TRUE(config.tournamentTeams.Contains("B"));
    EXPECT_EQ(GameConfig::GettournamentTeamsItemKey(*config.tournamentTeams.Find("B")), "B");
}

TEST(GameConfig, MergeCombinesPresetMaps) {
    GameConfig into;
    into.carPresets.TryAdd("a", Preset("a", 1));
    GameConfig from;
    from.carPresets.TryAdd("a", Preset("a", 2));
    from.carPresets.TryAdd("b", Preset("b", 3));
    into.MergeFrom(from);
    EXPECT_EQ(into.carPresets.size(), 2u);
    // For a key on both sides the value from the source wins, so the grip goes from 1 to 2.
    EXPECT_EQ(into.carPresets.Find("a")->grip, 2);
}

}  // namespace
}  // namespace runmat
