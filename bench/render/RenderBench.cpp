// Frame costs of the race runmat shows (the shipped configuration's 12 cars
// on the race scene, built through the content and the race harness), over
// racing frames only (from the release until the race is decided):
// - BM_HeadlessRaceFrame: one whole frame with the race UI (the belt speed
//   label on the canvas) on a null renderer that wants frames, so the scene
//   description and the canvas's draw list are built every frame as on a
//   window, and the null audio backend: median and p95 per racing frame;
//   built_us is the scene description alone (RenderSystem::BuildFrame).
// - BM_GLRaceFrame: whole frames on Mesa's llvmpipe at 540x960 on SDL's
//   offscreen driver: frames per second, and the main thread's CPU time per
//   frame outside the GL renderer's submission (the world step, describing
//   the scene and the canvas), median per frame.
// Each runs a fixed number of frames of one race from its release; the
// headless figures count the racing ones. The /0 runs hide the race screen
// (its cards with their live previews, the name labels, the speed read-out)
// after the release, so the pair shows what the race screen costs a frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/RaceSim.h"
#include "app/SceneSetup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/controller/Game.h"
#include "game/controller/GameStateBehaviour.h"
#include "game/states/RaceStateBase.h"
#include "game/ui/GameUI.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kRaceFrames = 2400;  // the 40 s belt run, falls and dolly included
constexpr std::uint32_t kSeed = 7;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Percentile95(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto k = static_cast<std::ptrdiff_t>(v.size() * 95 / 100);
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[static_cast<std::size_t>(k)];
}

// Forwards to the GL renderer and adds up the thread CPU time spent in its
// submission, so the rest of the frame's CPU time is what lies outside GL.
class TimedRenderer final : public eng::Renderer {
  public:
    explicit TimedRenderer(std::unique_ptr<eng::GLRenderer> inner) : inner_(std::move(inner)) {}
    bool wantsFrames() const override { return inner_->wantsFrames(); }
    void Render(const eng::RenderFrame& frame) override {
        const double start = ThreadCpuSeconds();
        inner_->Render(frame);
        inside_ += ThreadCpuSeconds() - start;
    }
    bool ReadPixels(eng::ImageBuffer& out) override { return inner_->ReadPixels(out); }
    const char* name() const override { return inner_->name(); }
    double TakeInside() { return std::exchange(inside_, 0.0); }
    int drawCalls() const { return inner_->drawCalls(); }

  private:
    std::unique_ptr<eng::GLRenderer> inner_;
    double inside_ = 0.0;
};

// The team race's last-car rule has decided it (or no race runs).
bool RaceDecided() {
    const runmat::Game* game = runmat::Game::instance;
    if (!game || !game->currentRound) return true;
    auto* state =
        dynamic_cast<runmat::RaceStateBase*>(game->GetStateComponent(runmat::GameState::Race));
    return !state || state->raceEnded;
}

// The menu's team race, its cars settled, started as the set-up screen does.
void StartTeamRace(eng::World& world, eng::App& app) {
    app.Frame(kFrame);
    runmat::Game::instance->SetGameState(runmat::GameState::PreRace);
    for (int i = 0; i < 120; ++i)
        app.Frame(kFrame);
    runmat::RaceSim::Release(world);
}

// Arg 0: the race screen's panel is hidden for the race.
void ShowRaceScreen(const benchmark::State& state) {
    if (state.range(0) != 0) return;
    runmat::Game& game = *runmat::Game::instance;
    if (auto* panel = game.mainUI->GetGameStateBehaviour(runmat::GameState::Race))
        panel->gameObject().SetActive(false);
}

void BM_HeadlessRaceFrame(benchmark::State& state) {
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    // The game writes its save: never into the user's own folder.
    eng::Paths::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                      "runmat-render-bench");
    eng::World world;
    eng::AppSettings settings;
    settings.headless = true;
    eng::App app(world, settings);
    app.Open();
    app.render().ReplaceRenderer(std::make_unique<eng::NullRenderer>(true));
    runmat::SetUpScene(world, app, kSeed);
    StartTeamRace(world, app);
    ShowRaceScreen(state);
    std::vector<double> frames, builds;
    frames.reserve(kRaceFrames);
    builds.reserve(kRaceFrames);
    for (auto _ : state) {
        // Frames after the race is decided are idle ones: run, not counted.
        const bool racing = !RaceDecided();
        const double start = ThreadCpuSeconds();
        app.Frame(kFrame);
        const double frame = ThreadCpuSeconds() - start;
        if (!racing) continue;
        frames.push_back(frame);
        state.PauseTiming();
        const double buildStart = ThreadCpuSeconds();
        app.render().BuildFrame();
        builds.push_back(ThreadCpuSeconds() - buildStart);
        state.ResumeTiming();
    }
    state.counters["median_us"] = Median(frames) * 1e6;
    state.counters["p95_us"] = Percentile95(frames) * 1e6;
    state.counters["built_us"] = Median(builds) * 1e6;
    state.counters["racing_frames"] = static_cast<double>(frames.size());
    state.counters["objects"] = static_cast<double>(world.objectCount());
    if (runmat::Game::instance && runmat::Game::instance->currentRound)
        state.counters["cars_left"] = runmat::Game::instance->currentRound->GetObjectsLeftCount();
}
BENCHMARK(BM_HeadlessRaceFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kRaceFrames)
    ->Arg(1)
    ->Arg(0);

void BM_GLRaceFrame(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
    // The game writes its save: never into the user's own folder.
    eng::Paths::SetPersistentDataPath(std::filesystem::temp_directory_path() /
                                      "runmat-render-bench");
    eng::World world;
    eng::AppSettings settings;
    settings.width = 540;
    settings.height = 960;
    settings.hidden = true;
    settings.vsync = false;
    eng::App app(world, settings);
    app.Open();
    const bool es = app.backendName().rfind("gles", 0) == 0;
    auto timed = std::make_unique<TimedRenderer>(std::make_unique<eng::GLRenderer>(es));
    TimedRenderer* renderer = timed.get();
    app.render().ReplaceRenderer(std::move(timed));
    runmat::SetUpScene(world, app, kSeed);
    StartTeamRace(world, app);
    ShowRaceScreen(state);
    std::vector<double> outside;
    outside.reserve(kRaceFrames);
    for (auto _ : state) {
        // App::Frame's parts, so the swap (a GL call) stays out of the count.
        const double start = ThreadCpuSeconds();
        world.Step(kFrame);
        const double step = ThreadCpuSeconds() - start;
        outside.push_back(step - renderer->TakeInside());
        SDL_GL_SwapWindow(app.window());
        // Wait for the picture, so the time is the frame's and not the queue's.
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["outside_gl_us"] = Median(outside) * 1e6;
    state.counters["draw_calls"] = renderer->drawCalls();
    if (runmat::Game::instance && runmat::Game::instance->currentRound)
        state.counters["cars_left"] = runmat::Game::instance->currentRound->GetObjectsLeftCount();
}
BENCHMARK(BM_GLRaceFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(600)
    ->Arg(1)
    ->Arg(0);

}  // namespace

BENCHMARK_MAIN();
