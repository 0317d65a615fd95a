#include <CLI/CLI.hpp>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    CLI::App app{"Runmat"};
    bool headless = false;
    int frames = 0;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Run this many frames and exit");
    CLI11_PARSE(app, argc, argv);
    eng::Log::Info("runmat starting");
    return 0;
}
