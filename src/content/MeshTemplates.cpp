/*
 * Generates two meshes in code and registers UI templates that show them: a car body seen from the
 * side and a flag that waves. The car is a static mesh given to a UIMesh. The flag is a skinned
 * mesh whose bones swing, drawn by a UIMeshAnimated that takes its shape from a
 * SkinnedMeshRenderer below it. The flag's weights, its bind poses and the bones in the scene all
 * follow kBoneX and must agree with it.
 */
#include "content/MeshTemplates.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Palette.h"
#include "engine/anim/RotationOscillator.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/RectTransform.h"
#include "uikit/meshes/UIMesh.h"
#include "uikit/meshes/UIMeshAnimated.h"

namespace runmat::content {

namespace {

using eng::Mat4;
using eng::Vec3;

constexpr float kFlagWidth = 2.0f;
constexpr float kFlagHeight = 1.2f;
constexpr int kFlagColumns = 16;
constexpr int kFlagRowsPerStripe = 2;
// Bone positions along the flag, starting at its left edge, -kFlagWidth / 2. They must rise
// strictly, because FlagWeight searches them in order and divides by the gap between neighbours.
constexpr float kBoneX[] = {-1.0f, -0.3f, 0.4f};

Mat4 At(Vec3 position) {
    return glm::translate(Mat4(1.0f), position);
}

// Stretches the object over its parent's rectangle: anchors at the corners with no extra size. The
// cast is valid only for objects created with a RectTransform, as both builders below do.
eng::RectTransform& Filling(eng::SceneObject* o) {
    auto& rt = static_cast<eng::RectTransform&>(o->transform());
    rt.SetAnchors(eng::Vec2(0.0f), eng::Vec2(1.0f));
    rt.SetSizeDelta(eng::Vec2(0.0f));
    rt.SetAnchoredPosition(eng::Vec2(0.0f));
    return rt;
}

std::shared_ptr<eng::Material> ShadedWhite(const char* name) {
    auto m = std::make_shared<eng::Material>(eng::ShaderKind::Lit, name);
    m->SetFloat("_Glossiness", 0.5f);
    return m;
}

// Bone weights along the flag: each vertex blends the two bones around its
// x, so the cloth bends smoothly between them.
eng::BoneWeight FlagWeight(float x) {
    eng::BoneWeight w;
    const int last = static_cast<int>(std::size(kBoneX)) - 1;
    int b = 0;
    // Finds the last bone at or to the left of x. For x = 0 the search stops at bone 1, at -0.3,
    // since bone 2 lies at 0.4.
    while (b < last && x >= kBoneX[b + 1])
        ++b;
    w.boneIndex[0] = static_cast<std::uint32_t>(b);
    // Past the last bone there is nothing to blend with, so the free end follows that bone alone.
    if (b == last) {
        w.weight[0] = 1.0f;
        return w;
    }
    // The share of the next bone grows linearly across the gap. For x = 0, t = 0.3 / 0.7, about
    // 0.43, so bone 1 gets 0.57 and bone 2 gets 0.43; the two always add up to 1.
    const float t = (x - kBoneX[b]) / (kBoneX[b + 1] - kBoneX[b]);
    w.boneIndex[1] = static_cast<std::uint32_t>(b + 1);
    w.weight[0] = 1.0f - t;
    w.weight[1] = t;
    return w;
}

eng::SceneObject* BuildCarBodyMesh(eng::World& world, eng::Transform* parent) {
    eng::SceneObject* o = world.CreateObjectWith<eng::RectTransform>("CarBodyMesh", parent);
    Filling(o);
    auto* mesh = o->AddComponent<UIMesh>();
    mesh->fitToRect = true;
    mesh->assignedMesh = CarBodyMesh();
    mesh->SetSharedMaterial(ShadedWhite("CarBodyMesh"));
    mesh->raycastTarget = false;
    return o;
}

eng::SceneObject* BuildWavingFlag(eng::World& world, eng::Transform* parent) {
    eng::SceneObject* o = world.CreateObjectWith<eng::RectTransform>("WavingFlag", parent);
    Filling(o);
    auto* shown = o->AddComponent<UIMeshAnimated>();
    shown->fitToRect = true;
    shown->raycastTarget = false;
    shown->SetSharedMaterial(ShadedWhite("WavingFlag"));

    // The skinned flag lives under the graphic, so its pose carries the
    // canvas scale the graphic expects; nothing else draws it.
    eng::SceneObject* cloth = world.CreateObject("Cloth", &o->transform());
    auto* renderer = cloth->AddComponent<eng::SkinnedMeshRenderer>();
    renderer->sharedMesh = FlagMesh();
    renderer->SetSharedMaterial(shown->sharedMaterial());
    eng::Transform* bone = &cloth->transform();
    for (std::size_t i = 0; i < std::size(kBoneX); ++i) {
        // The bones form a chain, so each position is relative to the bone before: -1.0, then 0.7
        // and 0.7. Turning one bone carries all those after it along.
        const float x = kBoneX[i] - (i == 0 ? 0.0f : kBoneX[i - 1]);
        eng::SceneObject* b = world.CreateObject("Bone" + std::to_string(i), bone);
        b->transform().SetLocalPosition(Vec3(x, 0.0f, 0.0f));
        // The order here must match the bone indices FlagWeight writes into the vertices.
        renderer->bones.emplace_back(&b->transform());
        // A wave running from the pole to the free end.
        auto* swing = b->AddComponent<eng::RotationOscillator>();
        // Mostly about the pole's axis, tipped a little so the free end
        // also rises and falls.
        swing->axis = Vec3(0.3f, 1.0f, 0.0f);
        // The bone at the pole swings less than the others, which keeps the fixed edge calm.
        swing->amplitudeDegrees = i == 0 ? 10.0f : 28.0f;
        swing->frequency = 0.8f;
        // Each bone lags 0.9 radians behind the one before, giving phases of 0, -0.9 and -1.8.
        swing->phaseRadians = -0.9f * static_cast<float>(i);
        bone = &b->transform();
    }
    // Binding uses the bones as they stand, so it has to wait until the whole chain is in place
    // and still unturned.
    renderer->BindCurrentPose();
    shown->meshRenderer = renderer;
    return o;
}

}  // namespace

std::shared_ptr<eng::Mesh> CarBodyMesh() {
    namespace pal = palette;
    using eng::MeshBuilder;
    // Built along +z like the race cars, then turned to a side view.
    eng::Mesh car("CarBody");
    const Vec3 body(1.7f, 0.55f, 3.6f);
    const float wheel = 0.36f;
    // The body's underside lies at 0.36 * 0.85 = 0.306, below the wheel centres at 0.36, so the
    // tyres overlap the body. Its centre is then at 0.581 and its top at 0.856.
    const float bodyCentre = wheel * 0.85f + body.y * 0.5f;
    const float bodyTop = wheel * 0.85f + body.y;
    car.Append(*MeshBuilder::RoundedBox(body, 0.16f), At({0, bodyCentre, 0}), pal::Danger);
    // The cabin is 0.45 high, so raising its centre by 0.225 rests it on the body's top; it sits
    // 0.2 towards the rear.
    car.Append(*MeshBuilder::RoundedBox({1.4f, 0.45f, 1.8f}, 0.13f),
               At({0, bodyTop + 0.225f, -0.2f}), pal::Ink);
    // A quarter turn about z lays a cylinder that stands along y onto the x axis, the direction of
    // the axles.
    const Mat4 upright = glm::rotate(Mat4(1.0f), 0.5f * eng::Mathf::PI, Vec3(0, 0, 1));
    const auto tyre = MeshBuilder::Cylinder(wheel, 0.26f, 20);
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-1.0f, 1.0f}) {
            // Gives wheel centres at x = ±0.8 and z = ±1.152, with y equal to the radius so the
            // tyres touch the ground at 0.
            const Vec3 at(side * (body.x * 0.5f - 0.05f), wheel, end * body.z * 0.32f);
            car.Append(*tyre, At(at) * upright, eng::Color(0.1f, 0.1f, 0.12f, 1.0f));
        }
    }
    auto shown = std::make_shared<eng::Mesh>("CarBody");
    // The right-hand factor applies first: the car turns 70 degrees about y to show its side, then
    // tips 12 degrees about x.
    const Mat4 view = glm::rotate(Mat4(1.0f), glm::radians(12.0f), Vec3(1, 0, 0)) *
                      glm::rotate(Mat4(1.0f), glm::radians(-70.0f), Vec3(0, 1, 0));
    shown->Append(car, view);
    return shown;
}

// Builds four separate grids, two stripes on each of two sides. One grid has 3 rows of 17
// vertices, so the mesh has 204 vertices in all.
std::shared_ptr<eng::SkinnedMesh> FlagMesh() {
    auto mesh = std::make_shared<eng::SkinnedMesh>("Flag");
    const eng::Color stripes[] = {palette::Secondary, palette::Gold};
    const int stripeCount = static_cast<int>(std::size(stripes));
    const float stripeHeight = kFlagHeight / static_cast<float>(stripeCount);
    const auto stride = static_cast<std::uint32_t>(kFlagColumns + 1);
    // Each stripe is its own grid so its colour ends sharply; front and back
    // sheets share positions but face opposite ways, so the flag shows from
    // either side as it turns.
    for (int side = 0; side < 2; ++side) {
        const float facing = side == 0 ? -1.0f : 1.0f;
        for (int stripe = 0; stripe < stripeCount; ++stripe) {
            // Indices count from the start of the whole mesh, so each grid has to add the number
            // of vertices already there.
            const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
            for (int r = 0; r <= kFlagRowsPerStripe; ++r) {
                // The first stripe has rows at -0.6, -0.3 and 0, the second at 0, 0.3 and 0.6. The
                // row at 0 exists twice, once in each colour.
                const float y =
                    -0.5f * kFlagHeight +
                    stripeHeight * (stripe + static_cast<float>(r) / kFlagRowsPerStripe);
                for (int c = 0; c <= kFlagColumns; ++c) {
                    const float u = static_cast<float>(c) / kFlagColumns;
                    const float x = (u - 0.5f) * kFlagWidth;
                    mesh->vertices.push_back({x, y, 0.0f});
                    mesh->normals.push_back({0.0f, 0.0f, facing});
                    mesh->uvs.push_back({u, y / kFlagHeight + 0.5f});
                    mesh->colors.push_back(stripes[stripe]);
                    mesh->boneWeights.push_back(FlagWeight(x));
                }
            }
            for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(kFlagRowsPerStripe); ++r) {
                for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kFlagColumns); ++c) {
                    // These are the corners of one cell: a, b above it, d to its right and e
                    // diagonally opposite. In the first cell they are 0, 17, 1 and 18, giving the
                    // triangles 0, 17, 18 and 0, 18, 1.
                    const std::uint32_t a = base + r * stride + c, b = a + stride, d = a + 1,
                                        e = b + 1;
                    // Clockwise seen from -z for the front sheet, reversed for the back.
                    if (side == 0)
                        mesh->indices.insert(mesh->indices.end(), {a, b, e, a, e, d});
                    else
                        mesh->indices.insert(mesh->indices.end(), {a, e, b, a, d, e});
                }
            }
        }
    }
    // One bind pose per bone, so the count matches the indices used in the weights. This and the
    // vertex data must be filled in before ValidateSkin runs.
    mesh->bindposes.assign(std::size(kBoneX), Mat4(1.0f));
    mesh->RecalculateBounds();
    mesh->ValidateSkin();
    return mesh;
}

void RegisterMeshTemplates(eng::World& world) {
    world.resources().RegisterTemplate("UI/CarBodyMesh", BuildCarBodyMesh);
    world.resources().RegisterTemplate("UI/WavingFlag", BuildWavingFlag);
}

}  // namespace runmat::content
