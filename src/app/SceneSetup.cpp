#include "app/SceneSetup.h"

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

namespace runmat {

namespace {

constexpr const char* kRaceScene = "Scenes/Race";

// A belt under a camera and a sun, in the first registered track skin.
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
    const auto tracks = world.resources().PathsOf<eng::Texture>("Tracks/");
    if (!tracks.empty()) material->mainTexture = world.resources().Load<eng::Texture>(tracks[0]);
    material->mainTextureScale = eng::Vec2(1.0f, 3.0f);
    renderer->SetSharedMaterial(material);
}

}  // namespace

void SetUpScene(eng::World& world, eng::App& app) {
    (void)app;
#ifdef RUNMAT_HAS_CONTENT
    content::RegisterAll(world);
#endif
    if (world.resources().HasTemplate(kRaceScene)) {
        world.Instantiate(kRaceScene);
        return;
    }
    eng::Log::Info("no race scene is registered yet: showing the belt");
    BuildBeltView(world);
}

}  // namespace runmat
