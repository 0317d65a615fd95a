#pragma once
// The command line of runmat: headless or windowed, window size, simulated
// safe area, save folder, seed, and the frame output (one screenshot after
// N frames, or every K-th of N frames into a folder). Parse() takes the whole
// command line and says how to exit when it is wrong; Validate() rejects
// contradictory combinations before anything opens.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "engine/platform/App.h"

// CLI11 is a large header library; only the files that build a command line include it.
namespace CLI {
class App;
}  // namespace CLI

namespace runmat {

struct RunOptions {
    // Looks up an environment variable (nullptr when unset).
    using Environment = std::function<const char*(const char*)>;

    bool headless = false;
    int frames = 0;
    // Headless: races the autopilot plays (0: one race, unless --frames is given).
    int races = 0;
    std::string dataDir;
    std::uint32_t seed = 0;
    std::string window = "540x960";
    std::string safeArea;
    std::filesystem::path screenshot;
    std::filesystem::path recordDir;
    int every = 1;
    // "team": skip the menu and start a team race at once (recordings, timing);
    // "replay": the same, and press Replay when the race ends.
    std::string start;

    void AddTo(CLI::App& cli);
    // Adds the options to `cli`, parses the command line, validates it and checks that a window
    // could open. Returns the exit code to stop with: 0 after --help, 1 after any error (the
    // help or the error printed to `out` or `err`); none when the run may start.
    std::optional<int> Parse(CLI::App& cli, int argc, const char* const* argv,
                             std::ostream& out = std::cout, std::ostream& err = std::cerr,
                             const Environment& environment = SystemEnvironment());
    // Throws std::invalid_argument naming the option at fault.
    void Validate() const;
    eng::AppSettings AppSettingsFor() const;

    // A visible window is opened: not the headless loop, nor frame output, which renders
    // offscreen when there is no display.
    bool NeedsDisplay() const;
    // Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY names a display, or
    // SDL_VIDEODRIVER chooses a video driver by hand. Always true on phones and in browsers.
    static bool DisplayAvailable(const Environment& environment = SystemEnvironment());
    // Throws std::invalid_argument ("no display ...") when the run needs one and has none.
    void RequireDisplay(const Environment& environment = SystemEnvironment()) const;
    static Environment SystemEnvironment();

    // "WxH" -> (W, H) with both in 1..16384; none otherwise.
    static std::optional<std::pair<int, int>> ParseWindow(const std::string& text);
    // "L,T,R,B" pixels, each 0..4096; none otherwise.
    static std::optional<eng::Vec4> ParseSafeArea(const std::string& text);
};

}  // namespace runmat
