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
#include <stdexcept>
#include <string>

#include "app/RaceDirector.h"
#include "app/RaceSim.h"
#include "game/audio/RaceSoundPlayer.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Texture.h"
#include "messages/codec/MessageReader.h"
#include "messages/config/GameConfig.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"
#include "race/objects/Car.h"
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

// The belt wears the configuration's default track, as the game controller
// puts it on at start-up for a player who has not picked one.
void PutOnDefaultTrack(eng::World& world, const GameConfig& config, Runmat& belt) {
    if (!config.root || !config.root->defaultTrack) {
        eng::Log::Warning("the configuration names no default track: the belt stays bare");
        return;
    }
    const std::string& name = *config.root->defaultTrack;
    for (const ConfigTrack& track : config.root->tracks) {
        if (track.name != name || !track.path) continue;
        if (auto texture = world.resources().Load<eng::Texture>("Tracks/" + *track.path)) {
            belt.SetRunmatTexture(std::move(texture));
            return;
        }
        eng::Log::Warning("no texture Tracks/" + *track.path + " for the track " + name);
        return;
    }
    eng::Log::Warning("the default track " + name + " is not among the configured tracks");
}

// The clips the game controller hands the race objects, and what they play
// through (on the director's object, so it goes with the scene).
void FillRaceSounds(eng::World& world, eng::SceneObject& owner) {
    auto clip = [&world](const char* name) {
        return world.resources().Load<eng::AudioClip>(std::string("Audio/") + name);
    };
    auto add = [](std::vector<ClipRef>& list, ClipRef c) {
        if (c) list.push_back(std::move(c));
    };
    RaceSounds& sounds = RaceContext::sounds();
    sounds = RaceSounds{};
    add(sounds.engineSounds, clip("EngineLoop"));
    add(sounds.hitSounds, clip("Hit"));
    add(sounds.crashSounds, clip("Crash"));
    sounds.engineRevSound = clip("EngineRev");
    auto* player = owner.AddComponent<RaceSoundPlayer>();
    if (auto mixer = world.resources().Load<eng::AudioMixer>("Audio/Mixer"))
        player->sounds = mixer->FindGroup("Sounds");
    RaceContext::SetAudio(player);
}

// The race the window shows until the game flow drives it: the shipped
// configuration's cars on the race scene, released at once.
bool StartRace(eng::World& world, std::uint32_t seed) {
    static GameConfig config;
    static std::unique_ptr<RaceSim> sim;
    const auto bytes = world.resources().LoadBytes("config");
    if (!bytes) {
        eng::Log::Warning("no \"config\" resource: showing the belt without cars");
        return false;
    }
    sim.reset();
    config = GameConfig();
    MessageReader::MergeFrom(config, std::span<const std::uint8_t>(*bytes));
    sim = std::make_unique<RaceSim>(config);
    sim->Prepare(world, seed, kRaceCars);
    auto* scene = world.FindObjectOfType<content::RaceSceneRefs>();
    if (!scene || !scene->runmat) throw std::runtime_error("the race scene has no belt");
    PutOnDefaultTrack(world, config, *scene->runmat);
    eng::SceneObject* race = world.CreateObject("RaceDirector");
    FillRaceSounds(world, *race);
    ReleaseIfHeld<RaceSim>(world);
    auto* director = race->AddComponent<RaceDirector>();
    director->Begin({scene->runmat, scene->endOfRunmatTrigger, scene->cameraTargetUpdater,
                     scene->runmatCamDollyUpdater},
                    world.FindObjectsOfType<Car>());
    // The label reads this scene's belt itself, not whichever belt the race
    // context names at the time.
    BeltSpeedLabel::Build(world, [belt = eng::Ref<Runmat>(scene->runmat)] {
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
