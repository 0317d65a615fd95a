// runmat: the game. Opens the window (or, with --headless, runs the same
// world loop on null backends with a fixed frame time), shows the scene the
// content registers, and can write a screenshot or a numbered recording of
// the frames it renders.

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "app/RunOptions.h"
#include "app/SceneSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace {

int Run(const runmat::RunOptions& options) {
    if (!options.dataDir.empty()) eng::Paths::SetPersistentDataPath(options.dataDir);
    eng::Random::InitState(options.seed);
    eng::World world;
    eng::App app(world, options.AppSettingsFor());
    app.Open();
    runmat::SetUpScene(world, app, options.seed);

    const bool fixedTime = app.headless() || options.frames > 0;
    const int total = options.frames > 0 ? options.frames : (app.headless() ? 600 : -1);
    if (!options.recordDir.empty()) std::filesystem::create_directories(options.recordDir);
    if (options.screenshot.has_parent_path())
        std::filesystem::create_directories(options.screenshot.parent_path());
    Uint64 last = app.headless() ? 0 : SDL_GetPerformanceCounter();
    for (int frame = 0; total < 0 || frame < total; ++frame) {
        double seconds = world.fixedFrameTime();
        if (!fixedTime) {
            const Uint64 now = SDL_GetPerformanceCounter();
            seconds =
                std::min(0.1, static_cast<double>(now - last) / SDL_GetPerformanceFrequency());
            last = now;
        }
        app.Frame(seconds);
        if (app.quitRequested()) break;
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
    if (!app.quitRequested()) world.NotifyApplicationQuit();
    eng::Log::Info("ran " + std::to_string(world.time().frameCount) + " frames");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Runmat - last car on the belt wins"};
    runmat::RunOptions options;
    options.AddTo(cli);
    CLI11_PARSE(cli, argc, argv);
    try {
        options.Validate();
        return Run(options);
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("runmat stopped: ") + error.what());
        return 1;
    }
}
