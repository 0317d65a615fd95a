// runmat: the game. Until the game flow is assembled it runs the world loop:
// headless with a fixed frame time for --frames N frames.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

int main(int argc, char** argv) {
    CLI::App app{"Runmat - last car on the belt wins"};
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    std::uint32_t seed = 0;
    app.add_flag("--headless", headless,
                 "Run without a window, with null render and audio backends");
    app.add_option("--frames", frames, "Run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir,
                   "Folder for the save (default: the per-user data folder)");
    app.add_option("--seed", seed, "Seed of the random generator");
    CLI11_PARSE(app, argc, argv);

    try {
        if (!dataDir.empty()) eng::Paths::SetPersistentDataPath(dataDir);
        eng::Random::InitState(seed);
        eng::World world;
        if (!headless) eng::Log::Warning("no window backend is built yet: running headless");
        const int total = frames > 0 ? frames : 600;
        world.RunFrames(total);
        eng::Log::Info("ran " + std::to_string(total) + " frames");
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("runmat stopped: ") + error.what());
        return 1;
    }
    return 0;
}
