// Frame costs of a 12-car race scene: the headless frame on the null
// renderer, describing the scene for the GL renderer (the CPU work outside
// GL), and whole GL frames on Mesa's llvmpipe at 540x960 (frames per second).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "RaceSceneForBench.h"
#include "engine/core/Screen.h"
#include "engine/platform/App.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

void BM_HeadlessRaceFrame(benchmark::State& state) {
    eng::World world;
    eng::AppSettings settings;
    settings.headless = true;
    eng::App app(world, settings);
    app.Open();
    benchscene::Build(world);
    world.RunFrames(60);
    for (auto _ : state)
        app.Frame(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessRaceFrame)->Unit(benchmark::kMicrosecond);

void BM_DescribeRaceFrame(benchmark::State& state) {
    eng::World world;
    benchscene::Build(world);
    world.RunFrames(60);
    eng::RenderSystem render(world, std::make_unique<eng::NullRenderer>());
    std::size_t items = 0;
    for (auto _ : state) {
        world.Step(1.0 / 60.0);
        const eng::RenderFrame& frame = render.BuildFrame();
        items = frame.passes[0].opaque.size();
    }
    state.counters["draws"] = static_cast<double>(items);
}
BENCHMARK(BM_DescribeRaceFrame)->Unit(benchmark::kMicrosecond);

void BM_GLRaceFrame(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::World world;
    eng::AppSettings settings;
    settings.hidden = true;
    settings.vsync = false;
    eng::App app(world, settings);
    app.Open();
    benchscene::Build(world);
    for (int i = 0; i < 30; ++i)
        app.Frame(1.0 / 60.0);
    for (auto _ : state) {
        app.Frame(1.0 / 60.0);
        // Wait for the picture, so the time is the frame's and not the queue's.
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (auto* gl = dynamic_cast<eng::GLRenderer*>(&app.render().renderer()))
        state.counters["draw_calls"] = gl->drawCalls();
}
BENCHMARK(BM_GLRaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
