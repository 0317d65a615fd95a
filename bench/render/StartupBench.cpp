// Start-up of `runmat --headless --frames 1` (start the process, build the
// scene, run the frame and the settling before it, exit) against the start-up
// floor: a do-nothing program linking the same shared libraries. Each
// iteration launches both, one after the other, and waits for each; the
// counters are the medians of their wall times and the ratio runmat / floor.
// BM_FirstFrame, where DISPLAY names an X server (xvfb-run), opens the real
// window and reads runmat's own log of when its first frame was shown
// (milliseconds since the process started, exec and library loading
// included). Run with --benchmark_repetitions=5 for min, median and max.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Wall seconds from the spawn to the exit; -1 when the program failed. The
// program's stderr goes to `errFile`.
double Launch(std::vector<std::string> args, const char* errFile = "/dev/null") {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile, O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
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
// Wall milliseconds, with min and max beside the repetitions' mean and median.
void InMilliseconds(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

BENCHMARK(BM_Startup)->Iterations(60)->Apply(InMilliseconds);

// The milliseconds runmat logged for its first shown frame; -1 without the line.
double FirstFrameMs(const std::string& logFile) {
    std::ifstream in(logFile);
    const std::string log{std::istreambuf_iterator<char>(in), {}};
    const std::string marker = "first frame shown ";
    const auto at = log.find(marker);
    if (at == std::string::npos) return -1.0;
    return std::atof(log.c_str() + at + marker.size());
}

void BM_FirstFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -s \"-screen 0 540x960x24\"");
        return;
    }
    const std::string dataDir = std::string(P_tmpdir) + "/runmat-first-frame-bench";
    const std::string logFile = dataDir + ".log";
    std::vector<double> shown;
    for (auto _ : state) {
        const double seconds =
            Launch({RUNMAT_BINARY, "--frames", "1", "--data-dir", dataDir}, logFile.c_str());
        const double ms = FirstFrameMs(logFile);
        if (seconds < 0.0 || ms < 0.0) {
            state.SkipWithError("runmat failed or did not log its first frame");
            break;
        }
        shown.push_back(ms);
    }
    state.counters["first_frame_ms"] = Median(shown);
}
BENCHMARK(BM_FirstFrame)->Iterations(5)->Apply(InMilliseconds);

}  // namespace

BENCHMARK_MAIN();
