// Frame overhead of the World: what one frame costs per live behaviour and
// per live routine, with nothing else in the scene. Reported per item.

#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

// The increment gives Update the smallest body with an effect, so that the frame's own overhead
// dominates.
class Counter : public eng::Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Sleeper : public eng::Behaviour {
  public:
    int resumes = 0;
    // Never finishes: after each resume it comes round to the wait again, so one routine serves
    // the whole run without being started anew.
    eng::Routine Loop() {
        for (;;) {
            co_await eng::NextFrame();
            ++resumes;
        }
    }
};

void BM_FramePerBehaviourUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    eng::World world;
    for (int i = 0; i < count; ++i)
        world.CreateObject("b")->AddComponent<Counter>();
    // These frames are run before timing, so what new objects cost in their first frames stays out
    // of the figure.
    world.RunFrames(2);
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
    // The rate is items per second and kInvert turns it into seconds per item: 1,000 frames of
    // 10,000 behaviours in 0.05 s give 5e-9, which is 5 ns.
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerBehaviourUpdate)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_FramePerRoutineResume(benchmark::State& state) {
    // Must be a multiple of 100, because the hosts are counted by integer division while the
    // figures divide by the full count; 10,000 gives 100 hosts.
    const int count = static_cast<int>(state.range(0));
    eng::World world;
    // One host per 100 routines: routines, not behaviours, dominate the frame.
    for (int i = 0; i < count / 100; ++i) {
        auto* host = world.CreateObject("r")->AddComponent<Sleeper>();
        for (int k = 0; k < 100; ++k)
            (void)host->StartRoutine(host->Loop());
    }
    world.RunFrames(2);
    for (auto _ : state)
        world.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerRoutineResume)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The objects get no component, so what remains is the cost of stepping the world with them in it.
void BM_IdleFrame(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 10'000; ++i)
        world.CreateObject("idle");
    for (auto _ : state)
        world.Step(1.0 / 60.0);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
