#include "app/RunOptions.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace runmat {

namespace {

std::optional<int> ParseInt(std::string_view text, int min, int max) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace

void RunOptions::AddTo(CLI::App& cli) {
    cli.add_flag("--headless", headless,
                 "Run without a window, with null render and audio backends");
    cli.add_option("--frames", frames, "Run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", dataDir,
                   "Folder for the save (default: the per-user data folder)");
    cli.add_option("--seed", seed, "Seed of the random generator");
    cli.add_option("--window", window, "Window size as WxH (default 540x960)");
    cli.add_option("--safe-area", safeArea,
                   "Simulated notch insets in pixels as L,T,R,B (e.g. 0,88,0,68)");
    cli.add_option("--screenshot", screenshot, "Write the last of --frames N frames as a PNG");
    cli.add_option("--record", recordDir, "Write frames as numbered PNGs into this folder");
    cli.add_option("--every", every, "With --record: keep every K-th frame (default 1)")
        ->check(CLI::PositiveNumber);
}

std::optional<std::pair<int, int>> RunOptions::ParseWindow(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = ParseInt(std::string_view(text).substr(0, x), 1, 16384);
    const auto h = ParseInt(std::string_view(text).substr(x + 1), 1, 16384);
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::optional<eng::Vec4> RunOptions::ParseSafeArea(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto part = std::string_view(text).substr(
            start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto value = ParseInt(part, 0, 4096);
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() != 4) return std::nullopt;
    return eng::Vec4(values[0], values[1], values[2], values[3]);
}

void RunOptions::Validate() const {
    if (!ParseWindow(window)) throw std::invalid_argument("--window must be WxH, e.g. 540x960");
    if (!safeArea.empty() && !ParseSafeArea(safeArea))
        throw std::invalid_argument("--safe-area must be four pixel counts L,T,R,B");
    if ((!screenshot.empty() || !recordDir.empty()) && frames <= 0)
        throw std::invalid_argument("--screenshot and --record need --frames N");
    if ((!screenshot.empty() || !recordDir.empty()) && headless)
        throw std::invalid_argument("--screenshot and --record draw frames: drop --headless");
}

eng::AppSettings RunOptions::AppSettingsFor() const {
    eng::AppSettings settings;
    const auto size = ParseWindow(window).value_or(std::make_pair(540, 960));
    settings.width = size.first;
    settings.height = size.second;
    settings.headless = headless;
    if (!safeArea.empty()) settings.safeAreaInsets = ParseSafeArea(safeArea).value_or(eng::Vec4(0));
    // Frame output needs no visible window: without a display it renders on
    // SDL's offscreen driver.
    const bool writesFrames = !screenshot.empty() || !recordDir.empty();
    if (writesFrames) {
        settings.vsync = false;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
            !std::getenv("SDL_VIDEODRIVER"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    return settings;
}

}  // namespace runmat
