/*
 * Builds the scenery around the belt from generated meshes and hangs it under one "Surroundings"
 * object below the given root. The helpers for sky, hall and belt legs run one after another and
 * share nothing but the constants below. Heights are measured from the floor level, so changing
 * that value moves the sky, floor, pillars and crates and stretches the legs, whose tops stay
 * where they are.
 */
#include "content/RaceSurroundings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "content/RaceScene.h"
#include "content/VisualBuild.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace runmat::content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr float kFloorY = -10.0f;
constexpr float kSkyRadius = 450.0f;
constexpr float kHallHalfWidth = 22.0f;
constexpr float kPillarSpacing = 14.0f;
constexpr float kPillarHeight = 22.0f;

// A sphere seen from inside: its triangles turned round, each vertex
// coloured by its height, pale at the horizon and deep blue overhead.
std::shared_ptr<eng::Mesh> SkyDome() {
    auto mesh = eng::MeshBuilder::Sphere(kSkyRadius, 32, 16);
    // A triangle's facing follows the order of its corners, so swapping two of the three makes the
    // inside the front face; with back faces culled, a camera within would see no sky.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    const Color horizon{0.86f, 0.93f, 1.0f, 1.0f}, zenith{0.30f, 0.56f, 0.92f, 1.0f};
    mesh->colors.clear();
    for (const Vec3& v : mesh->vertices) {
        // The lower half has negative heights, which the clamp holds at 0, so it stays plain
        // horizon colour. The square root brings the blue in quickly: at y = 112.5, t is 0.25 and
        // the colour is already halfway to the zenith.
        const float t = std::clamp(v.y / kSkyRadius, 0.0f, 1.0f);
        mesh->colors.push_back(horizon + (zenith - horizon) * std::sqrt(t));
    }
    for (Vec3& n : mesh->normals)
        n = -n;
    mesh->MarkChanged();
    return mesh;
}

void BuildSky(eng::World& world, eng::Transform* root) {
    auto* sky = Visual(world, root, "Sky", SkyDome(), Paint({1, 1, 1, 1}, eng::ShaderKind::Unlit),
                       {0, kFloorY, 0})
                    ->GetComponent<eng::MeshRenderer>();
    // The dome encloses the hall, so as a caster it would stand between the scene and a light
    // outside it.
    sky->castShadows = false;
    sky->receiveShadows = false;
}

void BuildHall(eng::World& world, eng::Transform* root) {
    eng::SceneObject* hall = world.CreateObject("Hall", root);
    eng::Transform* at = &hall->transform();
    eng::SceneObject* floor =
        Visual(world, at, "Floor", eng::MeshBuilder::Plane(300.0f, 300.0f, 1, 1),
               Paint({0.46f, 0.50f, 0.47f, 1}), {0, kFloorY, 0});
    // The box is one unit thick and sunk by half of that, which puts its top level with the drawn
    // floor.
    auto* ground = floor->AddComponent<eng::BoxCollider>();
    ground->center = {0, -0.5f, 0};
    ground->size = {300.0f, 1.0f, 300.0f};
    // A painted walkway under the belt and the hall's yellow safety lines.
    Visual(world, at, "Walkway", eng::MeshBuilder::Plane(BeltLayout::kWidth + 8.0f, 140.0f, 1, 1),
           Paint({0.36f, 0.39f, 0.44f, 1}), {0, kFloorY + 0.01f, 0});
    // With the belt 12 wide, the lines centre on x = ±10.3 and begin at the walkway's edge, 10.0.
    // The 0.01 and 0.02 lifts keep the flat layers from flickering through one another.
    for (float x : {-1.0f, 1.0f})
        Visual(world, at, "SafetyLine", eng::MeshBuilder::Plane(0.6f, 140.0f, 1, 1),
               Paint({0.98f, 0.80f, 0.18f, 1}),
               {x * (BeltLayout::kWidth * 0.5f + 4.3f), kFloorY + 0.02f, 0});

    const auto pillarPaint = Paint({0.93f, 0.45f, 0.20f, 1});
    // No roof: beams overhead would cross the camera's view down the belt.
    for (int i = -4; i <= 4; ++i) {
        const float z = static_cast<float>(i) * kPillarSpacing;
        for (float side : {-1.0f, 1.0f})
            Visual(world, at, "Pillar", eng::MeshBuilder::Box({1.2f, kPillarHeight, 1.2f}),
                   pillarPaint, {side * kHallHalfWidth, kFloorY + kPillarHeight * 0.5f, z});
    }

    // Crates stacked along the hall's sides, in a few warm colours.
    const Color crateColours[] = {{0.75f, 0.55f, 0.32f, 1},
                                  {0.25f, 0.55f, 0.80f, 1},
                                  {0.40f, 0.70f, 0.35f, 1},
                                  {0.85f, 0.30f, 0.28f, 1}};
    // The index alone sets side, size and stack height, so the layout repeats on each build. For i
    // = 5 the stack stands at z = 5, three crates of 3.2; its middle one (k = 1) is at x = 17, a
    // unit nearer the belt than its neighbours, centred at -10 + 3.2 * 1.5 = -5.2.
    for (int i = 0; i < 10; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        const float z = -50.0f + static_cast<float>(i) * 11.0f;
        const float size = 2.0f + static_cast<float>(i % 3) * 0.6f;
        const int high = 1 + i % 3;
        for (int k = 0; k < high; ++k)
            Visual(world, at, "Crate", eng::MeshBuilder::Box(Vec3(size)),
                   Paint(crateColours[(i + k) % 4]),
                   {side * (kHallHalfWidth - 4.0f - static_cast<float>(k % 2)),
                    kFloorY + size * (0.5f + static_cast<float>(k)), z});
    }
}

void BuildBeltLegs(eng::World& world, eng::Transform* root) {
    eng::SceneObject* legs = world.CreateObject("BeltLegs", root);
    const auto steel = Paint({0.34f, 0.37f, 0.42f, 1});
    const float top = -1.05f;
    const float height = top - kFloorY;
    for (int i = 0; i < 4; ++i) {
        // Gives z = -14, -4.7, 4.6 and 13.9 on a belt ending at ±18. The step is fixed, so it has
        // to change along with kLength.
        const float z = -BeltLayout::kLength * 0.5f + 4.0f + static_cast<float>(i) * 9.3f;
        for (float side : {-1.0f, 1.0f})
            Visual(world, &legs->transform(), "Leg", eng::MeshBuilder::Box({0.7f, height, 0.7f}),
                   steel, {side * (BeltLayout::kWidth * 0.5f - 0.8f), kFloorY + height * 0.5f, z});
    }
}

}  // namespace

void BuildRaceSurroundings(eng::World& world, eng::Transform* root) {
    eng::SceneObject* setting = world.CreateObject("Surroundings", root);
    BuildSky(world, &setting->transform());
    BuildHall(world, &setting->transform());
    BuildBeltLegs(world, &setting->transform());
}

}  // namespace runmat::content
