/*
 * Runs the real game scene headless and looks at a team race from the outside: belt, camera,
 * engines and sounds. The fixture builds the scene, lets the menu run briefly, enters the set-up
 * state and releases the cars, so each test body begins at the moment of release. Time passes only
 * through Run, which steps whole frames at sixty a second. Game services and the race context
 * outlive a single world, so they are reset around each test.
 */
#include "app/SceneSetup.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/RaceSim.h"
#include "content/CarEngineAudio.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/rig/TargetGroup.h"
#include "engine/ui/Text.h"
#include "game/audio/RaceSoundPlayer.h"
#include "game/controller/Game.h"
#include "race/belt/Runmat.h"
#include "race/cameras/CameraTargetUpdater.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"
#include "screens/race/RacePanel.h"
#include "screens/race/RunmatSpeedDisplay.h"

namespace runmat {
namespace {

constexpr std::size_t kTeamRaceCars = 8;  // the shipped team and computer team

// The game runmat shows, headless, with a team race started from the menu:
// the real scene, the shipped configuration's cars, the set-up and race states.
class SceneSetupTest : public ::testing::Test {
  protected:
    // The silent audio backend and the test's own data folder are set before the app and the scene
    // exist, so the game starts without sound and from an empty folder. The process id in the
    // folder name keeps parallel runs apart.
    void SetUp() override {
        eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
        Game::ResetServices();
        dataDir = std::filesystem::temp_directory_path() /
                  ("runmat-scene-setup-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        eng::Paths::SetPersistentDataPath(dataDir);
        eng::AppSettings settings;
        settings.headless = true;
        app = std::make_unique<eng::App>(world, settings);
        app->Open();
        SetUpScene(world, *app, 7);
        scene = world.FindObjectOfType<content::RaceSceneRefs>();
        ASSERT_NE(scene, nullptr);
        Run(0.1);
        // The set-up state gets 120 frames before the release.
        Game::instance->SetGameState(GameState::PreRace);
        Run(2.0);
        RaceSim::Release(world);
    }
    // The app goes first because it was built on the world, which is a member and lives until
    // after this method.
    void TearDown() override {
        app.reset();
        RaceContext::Reset();
        Game::ResetServices();
        std::filesystem::remove_all(dataDir);
    }
    void Run(double seconds) {
        // A part frame is dropped: 0.1 seconds gives 6 frames, and anything under a sixtieth gives
        // none.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i)
            app->Frame(1.0 / 60.0);
    }

    std::filesystem::path dataDir;
    // Declared before the app, so that it is destroyed after it.
    eng::World world;
    std::unique_ptr<eng::App> app;
    content::RaceSceneRefs* scene = nullptr;
};

TEST_F(SceneSetupTest, RaceShowsTheDefaultTrackScrollingWithTheBeltAndItsLiveSpeed) {
    Runmat& belt = *scene->runmat;
    eng::Material& surface = belt.meshRenderer->material();
    EXPECT_EQ(surface.mainTexture, world.resources().Load<eng::Texture>("Tracks/Classic"));
    const eng::Vec2 before = surface.mainTextureOffset;
    Run(1.0);
    EXPECT_NE(surface.mainTextureOffset, before);
    EXPECT_GT(belt.forceMultiplier, 0.0f);
    auto* panel = world.FindObjectOfType<RacePanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->speedDisplay, nullptr);
    // The label must show the live multiplier to two decimals, so 1.5 would read 1.50km.
    EXPECT_EQ(panel->speedDisplay->currentRunmatSpeed->text(),
              fmt::format("{:.2f}km", belt.forceMultiplier));
    EXPECT_EQ(panel->displays.size(),
              static_cast<std::size_t>(Game::instance->currentRound->GetObjectsLeftCount()));
}

// The cars on the belt, not the still previews on the race screen's cards.
std::vector<Car*> RacingCars(const eng::World& world) {
    std::vector<Car*> cars;
    for (Car* car : world.FindObjectsOfType<Car>())
        if (car->enabled()) cars.push_back(car);
    return cars;
}

TEST_F(SceneSetupTest, CameraFramesEveryRacingCarAndEveryEngineRuns) {
    const auto cars = RacingCars(world);
    ASSERT_EQ(cars.size(), kTeamRaceCars);
    EXPECT_EQ(scene->cameraTargetUpdater->targetGroup->m_Targets.size(), kTeamRaceCars);
    Run(3.0);
    const eng::Camera& camera = *scene->camera;
    // The cars are looked up again because three seconds of racing may have changed which are
    // enabled. Those that can no longer move are passed over, as the camera need not keep them in
    // view.
    for (Car* car : RacingCars(world)) {
        if (!car->canMove) continue;
        const eng::Vec3 v = camera.WorldToViewportPoint(car->transform().position());
        // Viewport x and y run from 0 to 1 across the picture, and a positive z lies in front of
        // the camera.
        EXPECT_GT(v.z, 0.0f) << car->gameObject().name();
        EXPECT_TRUE(v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f)
            << car->gameObject().name() << " at " << v.x << ", " << v.y;
        auto* engine = dynamic_cast<content::CarEngineAudio*>(car->carEngineSource);
        ASSERT_NE(engine, nullptr);
        EXPECT_TRUE(engine->isPlaying()) << car->gameObject().name();
        EXPECT_EQ(engine->source->clip()->name(), "EngineLoop");
    }
    // With cars still competing, the loop above has had something to check.
    EXPECT_GT(Game::instance->currentRound->GetObjectsLeftCount(), 1);
}

TEST_F(SceneSetupTest, RaceSoundsPlayThroughTheSoundsGroupUntilTheSceneGoes) {
    // The cast gives null if the context holds no audio or another kind of player.
    auto* player = dynamic_cast<RaceSoundPlayer*>(RaceContext::audio());
    ASSERT_NE(player, nullptr);
    auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer");
    EXPECT_EQ(player->sounds, mixer->FindGroup("Sounds"));
    ASSERT_FALSE(RaceContext::sounds().hitSounds.empty());
    ASSERT_FALSE(RaceContext::sounds().crashSounds.empty());
    Run(0.3);  // every car revs its engine within 0.2 s of the start
    int revs = 0;
    for (eng::AudioSource* s : world.FindObjectsOfType<eng::AudioSource>()) {
        // Sources without a clip are skipped first, since the name is read through the clip.
        if (!s->clip() || s->clip()->name() != "EngineRev") continue;
        ++revs;
        EXPECT_EQ(s->outputAudioMixerGroup, player->sounds);
    }
    EXPECT_EQ(revs, static_cast<int>(kTeamRaceCars));
    world.Destroy(player);
    // One frame passes after the Destroy call before the context is expected to have let go of the
    // player.
    Run(1.0 / 60.0);
    EXPECT_EQ(RaceContext::audio(), nullptr);
}

}  // namespace
}  // namespace runmat
