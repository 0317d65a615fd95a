// A race frame allocates nothing once the race has run a second: the menu's
// team race of the real game (its scene, the shipped configuration's cars,
// the race screen on the canvas), started as the set-up screen does, is
// counted from its 120th frame after the release to its 600th, through the
// speed-ups, random steering, boosts, collision sounds and a fall's burst.
// The binary counts every operator new (counting_new), so it stands alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/RaceSim.h"
#include "app/SceneSetup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "game/controller/Game.h"
#include "game/states/RaceStateBase.h"
#include "race/context/RaceContext.h"
#include "race/effects/FallBurst.h"
#include "uikit/audio/AudioService.h"
#include "support/alloc/CountingNew.h"

namespace runmat {
namespace {

constexpr double kFrame = 1.0 / 60.0;

bool RaceRunning() {
    const Game* game = Game::instance;
    if (!game || !game->currentRound) return false;
    auto* state = dynamic_cast<RaceStateBase*>(game->GetStateComponent(GameState::Race));
    return state && !state->raceEnded;
}

TEST(RaceFrameAllocation, RaceFramesAfterTheFirstSecondAllocateNothing) {
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    // The game writes its save: into a folder of the test's own.
    const auto dataDir = std::filesystem::temp_directory_path() / "runmat-race-allocation-test";
    std::filesystem::remove_all(dataDir);
    eng::Paths::SetPersistentDataPath(dataDir);
    eng::World world;
    eng::AppSettings settings;
    settings.headless = true;
    auto app = std::make_unique<eng::App>(world, settings);
    app->Open();
    SetUpScene(world, *app, 7);
    app->Frame(kFrame);
    ASSERT_NE(Game::instance, nullptr);
    // The menu's button press that starts a race plays its click through the
    // game's audio service, which comes into being then.
    AudioService::instance(world).PlaySoundEffect(
        std::make_shared<eng::AudioClip>("click", 100, 1, 8000), 1.0f);
    Game::instance->SetGameState(GameState::PreRace);
    for (int frame = 0; frame < 120; ++frame)
        app->Frame(kFrame);
    RaceSim::Release(world);
    for (int frame = 0; frame < 120; ++frame)
        app->Frame(kFrame);
    ASSERT_TRUE(RaceRunning()) << "the race did not start";
    const long before = support::AllocationCount();
    auto* bursts = world.FindObjectOfType<FallBurst>();
    ASSERT_NE(bursts, nullptr);
    for (int frame = 120; frame < 600; ++frame) {
        if (frame == 300) bursts->Burst(eng::Vec3(0.0f));
        app->Frame(kFrame);
    }
    const long during = support::AllocationCount() - before;
    EXPECT_TRUE(RaceRunning()) << "the race ended within the counted frames";
    const long beforeCreate = support::AllocationCount();
    world.CreateObject("counted");
    ASSERT_GT(support::AllocationCount(), beforeCreate)
        << "the counting operator new is not in use";
    EXPECT_EQ(during, 0) << "allocations in race frames 120 to 600";
    app.reset();
    RaceContext::Reset();
    std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace runmat
