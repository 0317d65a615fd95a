// The headless autopilot plays the real game from a fresh save: every kind
// of race comes up, its ledger of the coins it expects (the first-run coins
// and daily coins, every reward, tournament payout and advert, less every
// purchase) matches the save, and its summary line says so.

#include "app/Autopilot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/GameScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/context/RaceContext.h"

namespace runmat {
namespace {

constexpr int kRaces = 6;  // a team race, a tournament race, a bet race, then the bonus race
constexpr int kFrameLimit = kRaces * 90 * 60;

TEST(Autopilot, PlaysEveryKindOfRaceAndItsLedgerMatchesTheSave) {
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    Game::ResetServices();
    const auto dataDir =
        std::filesystem::temp_directory_path() / ("runmat-autopilot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
    eng::Paths::SetPersistentDataPath(dataDir);
    {
        eng::World world;
        world.SetFixedFrameTime(1.0 / 60.0);
        Game* game = content::BuildGameScene(world);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->startUpError(), "");
        auto* pilot = world.CreateObject("Autopilot")->AddComponent<Autopilot>();
        pilot->racesToPlay = kRaces;
        for (int frame = 0; frame < kFrameLimit && !pilot->done(); ++frame)
            world.Step(1.0 / 60.0);
        ASSERT_TRUE(pilot->done()) << pilot->finished() << " races played";
        const PlayerSave& save = *PlayerSaveStore::Save();
        EXPECT_EQ(pilot->ledger(), save.money);
        EXPECT_EQ(save.roundNumber, kRaces);
        for (const char* mode : {"team", "tournament", "bet", "misc"})
            EXPECT_EQ(pilot->byMode().count(mode), 1u) << mode;
        const std::string summary = pilot->Summary();
        EXPECT_NE(summary.find("\"races\":6"), std::string::npos) << summary;
        EXPECT_NE(summary.find("\"coins\":" + std::to_string(save.money)), std::string::npos);
        EXPECT_NE(summary.find("\"ledger_coins\":" + std::to_string(save.money)),
                  std::string::npos);
    }
    Game::ResetServices();
    RaceContext::Reset();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace runmat
