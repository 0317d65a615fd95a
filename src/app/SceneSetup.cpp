#include "app/SceneSetup.h"

#include <memory>
#include <span>

#include "app/BeltSpeedLabel.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#ifdef RUNMAT_HAS_CONTENT
#include "content/Content.h"
#endif
#ifdef RUNMAT_HAS_RACE_SIM
#include "RaceSim.h"
#include "messages/codec/MessageReader.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"
#endif

namespace runmat {

namespace {

constexpr const char* kRaceScene = "Scenes/Race";
constexpr int kRaceCars = 12;

// A belt under a camera and a sun, in the default track skin.
void BuildBeltView(eng::World& world) {
    eng::SceneObject* camera = world.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<eng::Camera>()->fieldOfView = 50.0f;
    camera->transform().SetPose({0, 14, -22}, eng::Euler::FromEuler({32, 0, 0}));
    eng::SceneObject* sun = world.CreateObject("Directional Light");
    sun->AddComponent<eng::Light>();
    sun->transform().SetRotation(eng::Euler::FromEuler({45, 60, 0}));
    eng::SceneObject* belt = world.CreateObject("Belt");
    belt->AddComponent<eng::MeshFilter>()->mesh = eng::MeshBuilder::Plane(16, 60, 1, 1);
    auto* renderer = belt->AddComponent<eng::MeshRenderer>();
    auto material = std::make_shared<eng::Material>(eng::ShaderKind::Lit, "Belt");
    material->mainTexture = world.resources().Load<eng::Texture>("Tracks/Classic");
    const auto tracks = world.resources().PathsOf<eng::Texture>("Tracks/");
    if (!material->mainTexture && !tracks.empty())
        material->mainTexture = world.resources().Load<eng::Texture>(tracks[0]);
    material->mainTextureScale = eng::Vec2(1.0f, 3.0f);
    renderer->SetSharedMaterial(material);
}

#ifdef RUNMAT_HAS_RACE_SIM
// Releases the cars when the harness leaves that to its caller.
template <class Sim>
void ReleaseIfHeld(eng::World& world) {
    if constexpr (requires { Sim::Release(world); }) Sim::Release(world);
}

// The race the window shows until the game flow drives it: the shipped
// configuration's cars on the race scene, released at once.
bool StartRace(eng::World& world, std::uint32_t seed) {
    static GameConfig config;
    static std::unique_ptr<tool::RaceSim> sim;
    const auto bytes = world.resources().LoadBytes("config");
    if (!bytes) {
        eng::Log::Warning("no \"config\" resource: showing the belt without cars");
        return false;
    }
    config = GameConfig();
    MessageReader::MergeFrom(config, std::span<const std::uint8_t>(*bytes));
    sim = std::make_unique<tool::RaceSim>(config);
    sim->Prepare(world, seed, kRaceCars);
    ReleaseIfHeld<tool::RaceSim>(world);
    BeltSpeedLabel::Build(world, [] {
        Runmat* belt = RaceContext::runmat();
        return belt ? belt->forceMultiplier : -1.0f;
    });
    return true;
}
#endif

}  // namespace

void SetUpScene(eng::World& world, eng::App& app, std::uint32_t seed) {
    (void)app;
    (void)seed;
#ifdef RUNMAT_HAS_RACE_SIM
    try {
        if (StartRace(world, seed)) return;
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("the race did not start: ") + error.what());
    }
#endif
#ifdef RUNMAT_HAS_CONTENT
    content::RegisterAll(world);
#endif
    if (world.resources().HasTemplate(kRaceScene)) {
        world.Instantiate(kRaceScene);
    } else {
        eng::Log::Info("no race scene is registered yet: showing the belt");
        BuildBeltView(world);
    }
    BeltSpeedLabel::Build(world, nullptr);
}

}  // namespace runmat
