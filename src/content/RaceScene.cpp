#include "content/RaceScene.h"

#include "content/CarTemplates.h"
#include "content/MiscTemplates.h"
#include "content/RaceEffects.h"
#include "content/RaceSurroundings.h"
#include "content/VisualBuild.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rig/DollyTrack.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/rig/VirtualCamera.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/belt/TriggerPush.h"
#include "race/cameras/CameraDollyUpdater.h"
#include "race/cameras/CameraTargetUpdater.h"

namespace runmat::content {

namespace {

using eng::Vec3;

constexpr float kRailHeight = 0.9f;
// Centre height and width of the trigger floor under the belt: a car
// leaving the belt at 30 m/s covers about 35 m before it falls to it.
constexpr float kCatchFloorY = -7.0f;
constexpr float kCatchFloorSpan = 160.0f;

// A curve through the points, straight between them.
eng::Curve Polyline(std::initializer_list<std::pair<float, float>> points) {
    std::vector<eng::Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0.0f, 0.0f});
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            keys[i].inTangent =
                (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent =
                (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
    return eng::Curve(std::move(keys));
}

std::shared_ptr<RunmatSettings> Settings(eng::Curve curve, float scroll, float duration) {
    auto s = std::make_shared<RunmatSettings>();
    s->speedIncreaseCurve = std::move(curve);
    s->materialScrollMultiplier = scroll;
    s->duration = duration;
    return s;
}

eng::BoxCollider* Box(eng::SceneObject& o, Vec3 center, Vec3 size, bool trigger) {
    auto* box = o.AddComponent<eng::BoxCollider>();
    box->center = center;
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

eng::SceneObject* Solid(eng::World& world, eng::Transform* parent, const char* name, Vec3 at,
                        Vec3 size, eng::Color colour) {
    eng::SceneObject* o = world.CreateObject(name, parent);
    o->transform().SetPosition(at);
    Box(*o, Vec3(0.0f), size, false);
    o->AddComponent<eng::MeshFilter>()->mesh = eng::MeshBuilder::Box(size);
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Paint(colour));
    return o;
}

TriggerEvents* TriggerVolume(eng::World& world, eng::Transform* parent, const char* name,
                             Vec3 center, Vec3 size) {
    eng::SceneObject* o = world.CreateObject(name, parent);
    Box(*o, center, size, true);
    return o->AddComponent<TriggerEvents>();
}

void BuildBelt(eng::World& world, eng::Transform* root, RaceSceneRefs& refs) {
    constexpr float W = BeltLayout::kWidth, L = BeltLayout::kLength;
    eng::SceneObject* belt = world.CreateObject("Runmat", root);
    belt->transform().SetPosition({0, 0, 0});
    Box(*belt, {0, -0.5f, 0}, {W, 1.0f, L}, false);
    eng::SceneObject* surface = world.CreateObject("Surface", &belt->transform());
    surface->transform().SetLocalPosition({0, 0.002f, 0});
    surface->AddComponent<eng::MeshFilter>()->mesh = eng::MeshBuilder::Plane(W, L, 1, 1);
    auto* surfaceRenderer = surface->AddComponent<eng::MeshRenderer>();
    auto beltMaterial = Paint({1, 1, 1, 1});
    beltMaterial->mainTextureScale = {1.0f, L / W};
    surfaceRenderer->SetSharedMaterial(beltMaterial);
    eng::SceneObject* base = world.CreateObject("Frame", &belt->transform());
    base->transform().SetLocalPosition({0, -0.55f, 0});
    base->AddComponent<eng::MeshFilter>()->mesh = eng::MeshBuilder::Box({W + 0.2f, 1.0f, L});
    base->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(Paint({0.25f, 0.27f, 0.3f, 1}));

    auto* runmat = belt->AddComponent<Runmat>();
    runmat->meshRenderer = surfaceRenderer;
    // Towards the drop end (-Z); every contact of a car (body and wheels in
    // the trigger, the standing wheels' force list) adds its share.
    runmat->force = {0, 0, -0.65f};
    runmat->forceMode = eng::ForceMode::VelocityChange;
    runmat->materialScroll = {0, -0.9f};

    // Rails along both sides and a wall at the far end: the way off is the
    // drop end, away from the camera. The rails stand higher than the
    // biggest wheel with its suspension, so a car driven into one at speed
    // cannot ride up and over it.
    Solid(world, root, "RailLeft", {-W * 0.5f - 0.15f, kRailHeight * 0.5f, 0},
          {0.3f, kRailHeight, L}, {0.9f, 0.8f, 0.2f, 1});
    Solid(world, root, "RailRight", {W * 0.5f + 0.15f, kRailHeight * 0.5f, 0},
          {0.3f, kRailHeight, L}, {0.9f, 0.8f, 0.2f, 1});
    Solid(world, root, "FrontWall", {0, 0.5f, L * 0.5f + 0.25f}, {W + 0.6f, 1.0f, 0.5f},
          {0.9f, 0.8f, 0.2f, 1});

    runmat->trigger = TriggerVolume(world, root, "ForceTrigger", {0, 0.75f, 0}, {W, 1.5f, L});
    for (int i = 0; i < 3; ++i) {
        const float x = (static_cast<float>(i) - 1.0f) * 4.0f;
        runmat->autoBoostTriggers.push_back(
            TriggerVolume(world, root, "BoostTrigger", {x, 0.75f, -L * 0.25f}, {3.6f, 1.5f, 1.0f}));
    }
    eng::SceneObject* front = world.CreateObject("FrontPush", root);
    Box(*front, {0, 0.75f, L * 0.5f - 1.5f}, {W, 1.5f, 3.0f}, true);
    auto* push = front->AddComponent<TriggerPush>();
    push->pushForce = {0, 0, -0.5f};
    runmat->frontTriggerPush = push;

    eng::SceneObject* bounds = world.CreateObject("Bounds", root);
    bounds->SetLayer(kBoundsLayer);
    runmat->boundsCollider = Box(*bounds, {0, 2.0f, 0}, {W + 1.0f, 6.0f, L}, false);

    // Behind the end, and a floor below the belt for anything that finds
    // another way down. The floor reaches far enough that a car thrown off
    // at any speed it can reach on the belt lands on it, so every car that
    // leaves the belt leaves the race.
    eng::SceneObject* end = world.CreateObject("EndOfRunmat", root);
    Box(*end, {0, -2.0f, -L * 0.5f - 2.5f}, {W + 10.0f, 8.0f, 4.0f}, true);
    Box(*end, {0, kCatchFloorY, 0}, {kCatchFloorSpan, 4.0f, L + kCatchFloorSpan}, true);
    refs.endOfRunmatTrigger = end->AddComponent<TriggerEvents>();
    refs.runmat = runmat;
}

void BuildGrid(eng::World& world, eng::Transform* root, RaceSceneRefs& refs) {
    eng::SceneObject* grid = world.CreateObject("SpawnGrid", root);
    for (int c = 0; c < BeltLayout::kColumns; ++c) {
        const float x = (static_cast<float>(c) - 1.5f) * 2.8f;
        eng::SceneObject* column = world.CreateObject("CarSpawnColumn", &grid->transform());
        column->transform().SetPosition({x, 0.05f, 0});
        auto* spawn = column->AddComponent<CarSpawnColumn>();
        spawn->teamPreference = c < BeltLayout::kColumns / 2 ? Team::Player : Team::Computer;
        for (int r = 0; r < BeltLayout::kRows; ++r) {
            eng::SceneObject* row = world.CreateObject("Row", &column->transform());
            row->transform().SetLocalPosition({0, 0, 6.0f - 4.5f * static_cast<float>(r)});
            spawn->rows.push_back(&row->transform());
        }
        refs.carSpawnColumns.push_back(spawn);
    }
}

void BuildCameras(eng::World& world, eng::Transform* root, RaceSceneRefs& refs) {
    eng::SceneObject* camera = world.CreateObject("Main Camera", root);
    refs.camera = camera->AddComponent<eng::Camera>();
    // The race is heard from where it is seen: placed sounds pan and fall off
    // from the camera.
    camera->AddComponent<eng::AudioListener>();
    eng::SceneObject* sun = world.CreateObject("Sun", root);
    sun->transform().SetRotation(eng::Euler::FromEuler({50, -30, 0}));
    sun->AddComponent<eng::Light>();

    eng::SceneObject* group = world.CreateObject("TargetGroup", root);
    auto* targets = group->AddComponent<eng::TargetGroup>();
    eng::SceneObject* track = world.CreateObject("DollyTrack", root);
    auto* path = track->AddComponent<eng::DollyTrack>();
    // Behind the far end, looking back down the belt: the cars drive towards
    // the camera and hold near that end, so the pack is near and large, and
    // a car that loses ground slides away towards the drop, still in view.
    // With few cars left the camera comes lower and closer.
    path->waypoints = {{0, 15, BeltLayout::kLength * 0.5f + 14},
                       {0, 9.5f, BeltLayout::kLength * 0.5f + 8}};
    // With no cars to frame (the menu) the camera keeps this pose: at the
    // track's start, looking down the belt.
    const Vec3 home = path->waypoints.front();
    const eng::Quat downTheBelt =
        eng::Euler::LookRotation(glm::normalize(Vec3(0, 0, -BeltLayout::kLength) - home));
    camera->transform().SetPose(home, downTheBelt);
    eng::SceneObject* cam = world.CreateObject("BeltCam", root);
    cam->transform().SetPose(home, downTheBelt);
    auto* dolly = cam->AddComponent<eng::TrackedDolly>();
    dolly->m_Path = path;
    auto* virtualCamera = cam->AddComponent<eng::VirtualCamera>();
    virtualCamera->lookAt = targets;
    virtualCamera->output = refs.camera;
    virtualCamera->minFov = 20.0f;
    virtualCamera->framingSize = 0.8f;
    BuildCameraShake(*cam, *virtualCamera, refs);

    eng::SceneObject* rig = world.CreateObject("RaceCameras", root);
    auto* updater = rig->AddComponent<CameraTargetUpdater>();
    updater->targetGroup = targets;
    auto* dollyUpdater = rig->AddComponent<CameraDollyUpdater>();
    dollyUpdater->camera = virtualCamera;
    dollyUpdater->dollyRange = {0.0f, 1.0f};
    refs.cameraTargetUpdater = updater;
    refs.runmatCamDollyUpdater = dollyUpdater;
}

void AddSettingsAndCollections(eng::World& world, RaceSceneRefs& refs) {
    // Near-exponential: the belt outgrows the cars' drive a little faster
    // than the drives grow, so the weakest car falls at about a third of the
    // race and the others follow one by one; by the end it beats any drive.
    refs.teamRaceSettings = Settings(
        Polyline(
            {{0, 0.7f}, {0.2f, 1.45f}, {0.45f, 2.5f}, {0.7f, 3.8f}, {0.85f, 5.5f}, {1, 11.0f}}),
        0.1f, 40.0f);
    refs.betRaceSettings =
        Settings(Polyline({{0, 0.7f}, {0.25f, 1.55f}, {0.5f, 2.7f}, {0.75f, 4.6f}, {1, 11.0f}}),
                 0.1f, 40.0f);
    refs.miscRaceSettings = Settings(Polyline({{0, 0.4f}, {0.5f, 1.0f}, {1, 2.2f}}), 0.1f, 35.0f);
    for (const MiscCollectionDesign& d : MiscCollections()) {
        MiscObjectCollection c;
        c.id = d.id;
        c.chance = d.chance;
        c.maxPerRace = d.maxPerRace;
        c.spawnColumns = refs.carSpawnColumns;
        for (const std::string& path : d.objectPaths)
            if (const eng::Template* t = world.resources().LoadTemplate(path))
                c.objects.push_back(t);
        refs.miscObjectCollections.push_back(std::move(c));
    }
}

eng::SceneObject* BuildRaceSceneRoot(eng::World& world, eng::Transform* parent) {
    world.layers().SetName(kCarLayer, "Cars");
    world.layers().SetName(kBoundsLayer, "Bounds");
    auto& physics = eng::PhysicsWorld::Of(world);
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(kBoundsLayer, layer);

    eng::SceneObject* root = world.CreateObject("RaceScene", parent);
    auto* refs = root->AddComponent<RaceSceneRefs>();
    BuildBelt(world, &root->transform(), *refs);
    BuildFallBursts(world, &root->transform(), *refs);
    BuildGrid(world, &root->transform(), *refs);
    BuildCameras(world, &root->transform(), *refs);
    BuildRaceSurroundings(world, &root->transform());
    AddSettingsAndCollections(world, *refs);
    return root;
}

}  // namespace

void RegisterRaceScene(eng::World& world) {
    world.resources().RegisterTemplate(kRaceScenePath, BuildRaceSceneRoot);
}

RaceSceneRefs* BuildRaceScene(eng::World& world) {
    if (!world.resources().HasTemplate(kRaceScenePath)) RegisterRaceScene(world);
    eng::SceneObject* root = world.Instantiate(kRaceScenePath);
    return root ? root->GetComponent<RaceSceneRefs>() : nullptr;
}

}  // namespace runmat::content
