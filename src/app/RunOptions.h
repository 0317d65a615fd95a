#pragma once
// The command line of runmat: headless or windowed, window size, simulated
// safe area, save folder, seed, and the frame output (one screenshot after
// N frames, or every K-th of N frames into a folder). Validate() rejects
// contradictory combinations before anything opens.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/App.h"

namespace runmat {

struct RunOptions {
    bool headless = false;
    int frames = 0;
    std::string dataDir;
    std::uint32_t seed = 0;
    std::string window = "540x960";
    std::string safeArea;
    std::filesystem::path screenshot;
    std::filesystem::path recordDir;
    int every = 1;

    void AddTo(CLI::App& cli);
    // Throws std::invalid_argument naming the option at fault.
    void Validate() const;
    eng::AppSettings AppSettingsFor() const;

    // "WxH" -> (W, H) with both in 1..16384; none otherwise.
    static std::optional<std::pair<int, int>> ParseWindow(const std::string& text);
    // "L,T,R,B" pixels, each 0..4096; none otherwise.
    static std::optional<eng::Vec4> ParseSafeArea(const std::string& text);
};

}  // namespace runmat
