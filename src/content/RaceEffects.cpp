#include "content/RaceEffects.h"

#include <string>

#include "content/RaceScene.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/rig/CameraShake.h"
#include "engine/rig/VirtualCamera.h"
#include "race/cameras/CameraHitShake.h"
#include "race/effects/FallBurst.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec3;

// Enough for the closest falls seen in races (two cars within half a second)
// with room to spare; a burst lasts under two seconds.
constexpr int kBurstPool = 4;
constexpr int kDustPerBurst = 40;
constexpr int kSparksPerBurst = 44;

eng::ParticleSystem* AddSystem(eng::World& world, eng::Transform* parent, const char* name,
                               int count, std::uint32_t seed, eng::BillboardBlend blend) {
    eng::SceneObject* o = world.CreateObject(name, parent);
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.0f;
    ps->maxParticles = count;
    ps->simulationSpace = eng::ParticleSystemSimulationSpace::World;
    // A seed of its own: the race's generator never sees a burst.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = seed;
    o->AddComponent<eng::ParticleSystemRenderer>()->blend = blend;
    return ps;
}

// Soft, warm dust that billows up over the lip, swells and thins out.
void ShapeDust(eng::ParticleSystem& ps) {
    ps.shape = eng::ParticleSystemShapeType::Hemisphere;
    ps.shapeRadius = 1.5f;
    ps.startLifetime = {1.2f, 2.2f};
    ps.startSpeed = {3.0f, 9.0f};
    ps.startSize = {1.8f, 3.2f};
    ps.startColor = Color(0.97f, 0.92f, 0.82f, 1.0f);
    ps.startColor2 = Color(0.84f, 0.80f, 0.74f, 0.9f);
    ps.gravityModifier = 0.0f;
    ps.drag = 1.6f;
    ps.colorOverLifetime = {
        {0.0f, Color(1.0f)}, {0.5f, Color(1, 1, 1, 0.7f)}, {1.0f, Color(1, 1, 1, 0.0f)}};
    ps.sizeOverLifetime = eng::Curve::Linear(0.0f, 0.6f, 1.0f, 2.0f);
}

// Hot sparks in a fountain out over the edge, falling as they cool.
void ShapeSparks(eng::ParticleSystem& ps) {
    ps.shape = eng::ParticleSystemShapeType::Cone;
    ps.shapeAngle = 30.0f;
    ps.shapeRadius = 0.8f;
    ps.startLifetime = {0.5f, 1.0f};
    ps.startSpeed = {10.0f, 18.0f};
    ps.startSize = {0.25f, 0.4f};
    ps.startColor = Color(1.0f, 0.95f, 0.7f, 1.0f);
    ps.startColor2 = Color(1.0f, 0.8f, 0.4f, 1.0f);
    ps.gravityModifier = 1.0f;
    ps.drag = 0.8f;
    ps.colorOverLifetime = {{0.0f, Color(1.0f)},
                            {0.4f, Color(1.0f, 0.7f, 0.35f, 1.0f)},
                            {1.0f, Color(0.9f, 0.25f, 0.05f, 0.0f)}};
}

}  // namespace

void BuildFallBursts(eng::World& world, eng::Transform* root, RaceSceneRefs& refs) {
    eng::SceneObject* holder = world.CreateObject("FallBursts", root);
    auto* bursts = holder->AddComponent<FallBurst>();
    bursts->trigger = refs.endOfRunmatTrigger;
    bursts->edgeY = 0.1f;
    bursts->edgeZ = -BeltLayout::kLength * 0.5f + 1.5f;
    bursts->halfWidth = BeltLayout::kWidth * 0.5f - 1.5f;
    // Back over the belt rather than out past the drop: the drop end lies at
    // the top of the race camera's view, under the HUD, and the burst must
    // come into sight. Dust rolls low along the belt; sparks arc higher.
    const eng::Quat dustSpray = eng::Euler::LookRotation(glm::normalize(Vec3(0.0f, 0.5f, 1.0f)));
    const eng::Quat sparkSpray = eng::Euler::LookRotation(glm::normalize(Vec3(0.0f, 0.55f, 1.0f)));
    for (int i = 0; i < kBurstPool; ++i) {
        eng::SceneObject* effect =
            world.CreateObject("FallBurst" + std::to_string(i), &holder->transform());
        effect->transform().SetPosition({0, bursts->edgeY, bursts->edgeZ});
        const auto seed = static_cast<std::uint32_t>(0x5EED0 + 2 * i);
        eng::ParticleSystem* dust = AddSystem(world, &effect->transform(), "Dust", kDustPerBurst,
                                              seed, eng::BillboardBlend::Alpha);
        ShapeDust(*dust);
        dust->transform().SetRotation(dustSpray);
        eng::ParticleSystem* sparks =
            AddSystem(world, &effect->transform(), "Sparks", kSparksPerBurst, seed + 1,
                      eng::BillboardBlend::Additive);
        ShapeSparks(*sparks);
        sparks->transform().SetRotation(sparkSpray);
        sparks->GetComponent<eng::ParticleSystemRenderer>()->velocityStretch = 0.06f;
        bursts->pool.push_back({effect, {{dust, kDustPerBurst}, {sparks, kSparksPerBurst}}});
    }
    refs.fallBursts = bursts;
}

void BuildCameraShake(eng::SceneObject& cameraObject, eng::VirtualCamera& camera,
                      RaceSceneRefs& refs) {
    auto* shake = cameraObject.AddComponent<eng::CameraShake>();
    shake->maxOffset = 0.15f;
    shake->maxAngle = 0.8f;
    shake->frequency = 14.0f;
    shake->recovery = 2.0f;
    shake->seed = 0x5BA4E;
    camera.shake = shake;
    auto* hits = cameraObject.AddComponent<CameraHitShake>();
    hits->shake = shake;
    refs.cameraShake = shake;
}

}  // namespace runmat::content
