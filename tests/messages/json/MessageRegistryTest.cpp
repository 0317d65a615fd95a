/*
 * Checks the lookup of message types by class name and the conversions offered by each registry
 * entry. A type must be registered before Find returns its entry; the entry then creates a message
 * and converts it to and from JSON through the base type.
 */
#include "messages/json/MessageRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "messages/config/Range.h"
#include "messages/json/GameMessageTypes.h"
#include "messages/save/PlayerSave.h"

namespace runmat {
namespace {

TEST(MessageRegistry, FindsEveryGameMessageByClassName) {
    MessageRegistry registry;
    GameMessageTypes::RegisterAll(registry);
    for (const char* name : {"GameConfig", "RootConfig", "CarConfig", "Range", "CarLayoutChance",
                             "ConfigCarPreset", "ConfigTrack", "TournamentTeam", "PlayerSave",
                             "TournamentInfo", "TournamentRaceInfo", "RaceReward"}) {
        const auto* entry = registry.Find(name);
        // ASSERT stops the test here, because the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->create()->TypeName(), name);
    }
    EXPECT_EQ(registry.Find("Nope"), nullptr);
    // Twelve equals the number of names listed above, so a newly registered message type must be
    // added to both.
    EXPECT_EQ(registry.Names().size(), 12u);
    EXPECT_EQ(registry.Names().front(), "CarConfig");
}

TEST(MessageRegistry, ConvertsThroughTheGenericEntry) {
    MessageRegistry registry;
    registry.Register<PlayerSave>();
    const auto* entry = registry.Find("PlayerSave");
    auto msg = entry->create();
    entry->fromJson(*msg, MessageJson::Json::parse(R"({"money":150})"));
    // The cast is valid because this entry created the message as a PlayerSave.
    EXPECT_EQ(static_cast<PlayerSave&>(*msg).money, 150);
    EXPECT_EQ(entry->toJson(*msg).dump(), R"({"money":150})");
    // An entry must refuse a message of another type instead of casting it.
    EXPECT_THROW(entry->toJson(Range{}), std::invalid_argument);
}

TEST(MessageRegistry, RefusesTheSameNameTwice) {
    MessageRegistry registry;
    registry.Register<PlayerSave>();
    EXPECT_THROW(registry.Register<PlayerSave>(), std::logic_error);
}

}  // namespace
}  // namespace runmat
