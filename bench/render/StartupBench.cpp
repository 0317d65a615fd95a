// Start-up of `runmat --headless --frames 1` (start the process, build the
// scene, run the frame and the settling before it, exit) against the start-up
// floor: a do-nothing program linking the same shared libraries. Each
// iteration launches both, one after the other, and waits for each; the
// counters are the medians of their wall times and the ratio runmat / floor.
// Run with --benchmark_repetitions=5 for min, median and max.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Wall seconds from the spawn to the exit; -1 when the program failed.
double Launch(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void BM_Startup(benchmark::State& state) {
    const std::string dataDir = std::string(P_tmpdir) + "/runmat-startup-bench";
    std::vector<double> game, floor;
    for (auto _ : state) {
        const double g =
            Launch({RUNMAT_BINARY, "--headless", "--frames", "1", "--data-dir", dataDir});
        const double f = Launch({STARTUP_FLOOR_BINARY});
        if (g < 0.0 || f < 0.0) {
            state.SkipWithError("a launched program failed");
            break;
        }
        game.push_back(g);
        floor.push_back(f);
    }
    const double g = Median(game), f = Median(floor);
    state.counters["runmat_ms"] = g * 1e3;
    state.counters["floor_ms"] = f * 1e3;
    state.counters["ratio"] = f > 0.0 ? g / f : 0.0;
}
BENCHMARK(BM_Startup)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                            return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

}  // namespace

BENCHMARK_MAIN();
