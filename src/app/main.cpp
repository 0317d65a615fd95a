// runmat: the game. Opens the window (or, with --headless, runs the same
// world loop on null backends with a fixed frame time and lets the autopilot
// play --races N races), and can write a screenshot or a numbered recording
// of the frames it renders. Exit code 1 when the game cannot start, or when a
// headless run logged an error.

#include <fmt/format.h>
#include <time.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/Autopilot.h"
#include "app/QuickStart.h"
#include "app/RunOptions.h"
#include "app/SceneSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace {

// A headless race lasts well under this; a run that takes longer is stuck.
constexpr double kMaxSecondsPerRace = 600.0;
// The frame rate cap where the display reports no refresh rate.
constexpr int kFallbackRefreshHz = 60;

std::atomic<int> loggedErrors{0};

void CountErrors() {
    eng::Log::SetSink([](eng::LogLevel level, std::string_view message) {
        if (level == eng::LogLevel::Error || level == eng::LogLevel::Exception) ++loggedErrors;
        std::fprintf(stderr, "[%s] %.*s\n", eng::Log::LevelName(level),
                     static_cast<int>(message.size()), message.data());
    });
}

void WriteFrames(eng::App& app, const runmat::RunOptions& options, int frame, int total) {
    if (!options.recordDir.empty() && frame % options.every == 0) {
        const auto file = options.recordDir / fmt::format("frame_{:06d}.png", frame);
        std::string error;
        if (!app.SaveScreenshot(file, &error)) throw std::runtime_error(error);
    }
    if (!options.screenshot.empty() && frame == total - 1) {
        std::string error;
        if (!app.SaveScreenshot(options.screenshot, &error)) throw std::runtime_error(error);
        eng::Log::Info("screenshot written to " + options.screenshot.string());
    }
}

// Milliseconds since the kernel started this process, so that exec and the
// loading of the shared libraries count too. /proc gives the start in clock
// ticks since boot (10 ms steps); none where it cannot be read.
std::optional<double> MillisecondsSinceProcessStart() {
    std::ifstream file("/proc/self/stat");
    std::string stat;
    std::getline(file, stat);
    // The command name in parentheses may hold spaces; the fields after it do not.
    const auto nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    // After the name: state is field 3, the start time field 22.
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    timespec now{};
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!(fields >> startTicks) || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    const double nowMs = static_cast<double>(now.tv_sec) * 1e3 + now.tv_nsec / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1e3 / static_cast<double>(ticksPerSecond);
}

void LogFirstFrameShown() {
    const auto ms = MillisecondsSinceProcessStart();
    if (!ms) return;
    eng::Log::Info(fmt::format("first frame shown {:.0f} ms after the process started", *ms));
}

// Seconds one windowed frame should take: the display's refresh period.
// With vsync the buffer swap already waits that long; without it (llvmpipe,
// some drivers) the loop would spin at whatever rate the CPU allows.
double FramePeriod(const eng::App& app) {
    SDL_DisplayMode mode{};
    int hz = 0;
    if (app.window() && SDL_GetWindowDisplayMode(app.window(), &mode) == 0) hz = mode.refresh_rate;
    return 1.0 / (hz > 0 ? hz : kFallbackRefreshHz);
}

// Sleeps off what is left of the frame's period since `start`.
void WaitForFrameEnd(Uint64 start, double period) {
    const double spent =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
    const double left = period - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

int Run(const runmat::RunOptions& options) {
    if (!options.dataDir.empty()) eng::Paths::SetPersistentDataPath(options.dataDir);
    eng::Random::InitState(options.seed);
    eng::World world;
    eng::App app(world, options.AppSettingsFor());
    app.Open();
    runmat::SetUpScene(world, app, options.seed);

    if (!options.start.empty()) {
        auto* quick = world.CreateObject("QuickStart")->AddComponent<runmat::QuickStart>();
        quick->pressReplay = options.start == "replay";
    }
    runmat::Autopilot* pilot = nullptr;
    const int races = options.races > 0 ? options.races : options.frames > 0 ? 0 : 1;
    if (app.headless() && races > 0) {
        pilot = world.CreateObject("Autopilot")->AddComponent<runmat::Autopilot>();
        pilot->racesToPlay = races;
        pilot->out = &std::cout;
        pilot->errorCount = [] { return loggedErrors.load(); };
    }
    const bool fixedTime = app.headless() || options.frames > 0;
    const double frameSeconds = world.fixedFrameTime();
    const long long cap = static_cast<long long>(races * kMaxSecondsPerRace / frameSeconds);
    const long long total = options.frames > 0 ? options.frames : pilot ? cap : -1;
    if (!options.recordDir.empty()) std::filesystem::create_directories(options.recordDir);
    if (options.screenshot.has_parent_path())
        std::filesystem::create_directories(options.screenshot.parent_path());
    Uint64 last = app.headless() ? 0 : SDL_GetPerformanceCounter();
    const double period = app.headless() ? 0.0 : FramePeriod(app);
    for (long long frame = 0; total < 0 || frame < total; ++frame) {
        double seconds = frameSeconds;
        if (!fixedTime) {
            const Uint64 now = SDL_GetPerformanceCounter();
            seconds =
                std::min(0.1, static_cast<double>(now - last) / SDL_GetPerformanceFrequency());
            last = now;
        }
        app.Frame(seconds);
        if (frame == 0 && !app.headless()) LogFirstFrameShown();
        if (app.quitRequested()) break;
        WriteFrames(app, options, static_cast<int>(frame), static_cast<int>(total));
        if (pilot && pilot->done()) break;
        if (!fixedTime) WaitForFrameEnd(last, period);
    }
    if (!app.quitRequested()) world.NotifyApplicationQuit();
    eng::Log::Info("ran " + std::to_string(world.time().frameCount) + " frames");
    if (!pilot) return 0;
    std::string never;
    for (const std::string& key : pilot->NeverClicked())
        never += (never.empty() ? "" : ", ") + key;
    std::cout << "buttons never clicked: " << (never.empty() ? "none" : never) << "\n";
    std::cout << pilot->Summary() << std::endl;
    if (!pilot->done()) {
        eng::Log::Error(
            fmt::format("the autopilot finished {} of {} races", pilot->finished(), races));
        return 1;
    }
    return loggedErrors.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Runmat - last car on the belt wins"};
    runmat::RunOptions options;
    if (const auto exitCode = options.Parse(cli, argc, argv)) return *exitCode;
    CountErrors();
    try {
        return Run(options);
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("runmat stopped: ") + error.what());
        return 1;
    }
}
