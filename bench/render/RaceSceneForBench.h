/*
 * Builds a moving scene from plain engine parts and one track texture. Build sets up the camera,
 * the light and the belt, then makes each car a bare root object whose visible parts AddPart hangs
 * below it. Weave sits on the root alone and moves it, and the parts follow through their local
 * poses. Each call to Build adds a whole new set of objects, camera included, so it wants a fresh
 * world.
 */
#pragma once
// A stand-in race for the render benchmarks: a textured belt, a sun, a
// camera and 12 cars built like the game's (body, cabin, four wheels, lights:
// seven mesh renderers each) that drift and weave every frame, so culling,
// sorting and shadow fitting see moving bodies.

#include <cmath>
#include <memory>
#include <vector>

#include "content/TrackTextures.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace benchscene {

struct Weave : eng::Behaviour {
    // Seconds added to the world's time, so cars share one path but stand at different points of
    // it.
    float phase = 0.0f;
    void Update() override {
        const float t = static_cast<float>(world().time().time) + phase;
        // x swings within 5 units of the middle; z climbs from -20 towards 20 and jumps back about
        // every 13.3 s (40 / 3). With phase 1.7 at time 0, z is 5.1 - 20 = -14.9.
        transform().SetPose(
            eng::Vec3(std::sin(t * 0.7f) * 5.0f, 0.0f, std::fmod(t * 3.0f, 40.0f) - 20.0f),
            eng::Euler::FromEuler({0.0f, std::sin(t) * 20.0f, 0.0f}));
    }
};

inline void AddPart(eng::World& world, eng::Transform* parent, std::shared_ptr<eng::Mesh> mesh,
                    std::shared_ptr<eng::Material> material, eng::Vec3 position,
                    eng::Vec3 euler = {}) {
    eng::SceneObject* part = world.CreateObject("part", parent);
    part->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    part->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(std::move(material));
    part->transform().SetLocalPose(position, eng::Euler::FromEuler(euler));
}

inline void Build(eng::World& world) {
    eng::SceneObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>()->fieldOfView = 50.0f;
    cam->transform().SetPose({0, 16, -32}, eng::Euler::FromEuler({30, 0, 0}));
    eng::SceneObject* sun = world.CreateObject("sun");
    sun->AddComponent<eng::Light>();
    sun->transform().SetRotation(eng::Euler::FromEuler({45, 60, 0}));

    auto beltMaterial = std::make_shared<eng::Material>();
    beltMaterial->mainTexture = runmat::content::DrawTrackSkin("Classic");
    beltMaterial->mainTextureScale = {1, 4};
    AddPart(world, nullptr, eng::MeshBuilder::Plane(16, 60), beltMaterial, {0, 0, 0});

    // The cars share these four meshes and the tyre and glass materials; only the paint is made
    // per car.
    auto body = eng::MeshBuilder::RoundedBox({1.8f, 0.6f, 3.8f}, 0.15f, 3);
    auto cabin = eng::MeshBuilder::RoundedBox({1.5f, 0.5f, 1.8f}, 0.2f, 3);
    auto wheel = eng::MeshBuilder::Cylinder(0.35f, 0.3f, 16);
    auto lamp = eng::MeshBuilder::Sphere(0.12f, 8, 6);
    auto tyre = std::make_shared<eng::Material>();
    tyre->color = eng::Color(0.1f, 0.1f, 0.1f, 1);
    auto glass = std::make_shared<eng::Material>();
    glass->color = eng::Color(0.6f, 0.8f, 0.9f, 1);
    for (int i = 0; i < 12; ++i) {
        eng::SceneObject* car = world.CreateObject("car");
        car->AddComponent<Weave>()->phase = static_cast<float>(i) * 1.7f;
        auto paint = std::make_shared<eng::Material>();
        // Stays within 0 to 1 for 12 cars: the last (i = 11) gets red 0.85 and blue 0.24. From i =
        // 15 red would pass 1.
        paint->color = eng::Color(0.3f + 0.05f * i, 0.2f, 0.9f - 0.06f * i, 1);
        eng::Transform* root = &car->transform();
        AddPart(world, root, body, paint, {0, 0.55f, 0});
        AddPart(world, root, cabin, glass, {0, 1.1f, -0.2f});
        for (int w = 0; w < 4; ++w) {
            // Odd w is the +x side and w below 2 the +z end, so w = 2 sits at (-0.9, 0.35, -1.2).
            AddPart(world, root, wheel, tyre, {w % 2 ? 0.9f : -0.9f, 0.35f, w < 2 ? 1.2f : -1.2f},
                    {0, 0, 90});
        }
        AddPart(world, root, lamp, glass, {0.6f, 0.6f, 1.9f});
    }
}

}  // namespace benchscene
