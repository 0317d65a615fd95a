// Cost of showing a skinned mesh in the UI: one bake of the flag's pose, and
// a whole headless frame of a canvas holding the waving flag (bones swing,
// the pose is baked, scaled and handed to the canvas renderer).

#include <benchmark/benchmark.h>

#include "content/MeshTemplates.h"
#include "engine/anim/SkinnedMeshRenderer.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "uikit/meshes/UIMeshAnimated.h"

namespace {

struct FlagScene {
    FlagScene() {
        eng::UISystem::Get(world).SetScreenSize({540.0f, 960.0f});
        runmat::content::RegisterMeshTemplates(world);
        eng::SceneObject* slot = nullptr;
        {
            eng::World::BuildScope scope(world);
            eng::SceneObject* canvas = world.CreateObjectWith<eng::RectTransform>("Canvas");
            canvas->AddComponent<eng::Canvas>();
            slot = world.CreateObjectWith<eng::RectTransform>("Slot", &canvas->transform());
            static_cast<eng::RectTransform&>(slot->transform()).SetSizeDelta({400, 300});
        }
        flag = world.Instantiate("UI/WavingFlag", &slot->transform())
                   ->GetComponent<runmat::UIMeshAnimated>();
        world.RunFrames(2);
    }
    eng::World world;
    runmat::UIMeshAnimated* flag = nullptr;
};

void BM_BakeFlagPose(benchmark::State& state) {
    FlagScene scene;
    eng::Mesh out;
    for (auto _ : state) {
        scene.flag->meshRenderer->BakeMesh(out);
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(out.vertexCount());
}
BENCHMARK(BM_BakeFlagPose);

void BM_HeadlessFrameWithWavingFlag(benchmark::State& state) {
    FlagScene scene;
    for (auto _ : state)
        scene.world.Step(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessFrameWithWavingFlag);

}  // namespace

BENCHMARK_MAIN();
