#pragma once
// The real game in a headless World: every template, the shipped "config",
// a fresh save folder per test and the services reset around it. Helpers
// step world time, enter and start races, and make an object fall into the
// trigger behind the belt as the physics step would report it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/GameScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/rounds/CarRound.h"
#include "game/rounds/MiscObjectRound.h"
#include "game/setup/PreCarBetRace.h"
#include "game/setup/PreRaceState.h"
#include "game/states/RaceStateBase.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"
#include "screens/race/CountdownDialog.h"
#include "screens/race/RaceEndDialog.h"
#include "uikit/dialogs/UIDialog.h"

namespace gametest {

using namespace runmat;

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
        Game::ResetServices();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  ("runmat-game-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dataDir);
        eng::Paths::SetPersistentDataPath(dataDir);
        world.SetFixedFrameTime(1.0 / 60.0);
        game = content::BuildGameScene(world);
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->startUpError(), "");
        world.RunFrames(1);
    }
    void TearDown() override {
        auto roots = world.roots();
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            world.DestroyImmediate(&(*it)->gameObject());
        Game::ResetServices();
        RaceContext::Reset();
        std::filesystem::remove_all(dataDir);
    }

    void Seconds(double s) { world.RunFrames(static_cast<int>(s * 60.0 + 0.5)); }
    PlayerSave& save() { return *PlayerSaveStore::Save(); }
    const RootConfig& root() { return *game->config.root; }

    // Enters a set-up state and lets its objects settle.
    void Enter(GameState state) {
        game->SetGameState(state);
        Seconds(2.0);
    }
    // The countdown's close starts the race.
    void SkipCountdown() {
        if (auto* countdown = game->GetDialog<UIDialog>(CountdownDialog::Id)) countdown->Close();
    }
    void StartTeamRace() {
        Enter(GameState::PreRace);
        game->GetGameStateBehaviour<PreRaceState>()->StartRace();
        SkipCountdown();
    }
    CarRound& carRound() { return dynamic_cast<CarRound&>(*game->currentRound); }
    RaceStateBase& raceState() {
        return *dynamic_cast<RaceStateBase*>(game->GetStateComponent(game->GetGameState()));
    }
    // What the trigger behind the belt reports when this collider enters it.
    void Fall(eng::Collider& collider) { raceState().OnObjectEnterRunmatEnd(collider); }
    void Fall(RunmatObject& object) {
        eng::Collider* collider = object.mainCollider;
        if (!collider) collider = object.gameObject().GetComponentInChildren<eng::Collider>();
        ASSERT_NE(collider, nullptr) << object.gameObject().name();
        Fall(*collider);
    }
    RaceEndDialog* endDialog() { return game->GetDialog<RaceEndDialog>(RaceEndDialog::Id); }

    std::filesystem::path dataDir;
    eng::World world;
    Game* game = nullptr;
};

}  // namespace gametest
