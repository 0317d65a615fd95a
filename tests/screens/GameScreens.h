#pragma once
// The whole game on a hidden offscreen window, for screen tests: a fresh
// save in a folder of the test's own, the real scene and templates, a
// UI driver that presses buttons as a finger would, frames on the world's
// clock and screenshots read back as pixels.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneSetup.h"
#include "app/UiDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Paths.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/controller/Game.h"
#include "race/context/RaceContext.h"

namespace runmat::testing {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // (x, y) with y up from the bottom, as the canvas counts.
    const unsigned char* At(int x, int y) const {
        const int row = height - 1 - y;
        return pixels.get() + (static_cast<std::size_t>(row) * width + x) * 4;
    }
    float Grey(int x, int y) const {
        const unsigned char* p = At(x, y);
        return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
    }
};

class GameScreens : public ::testing::Test {
  protected:
    // Null backends and no window: for tests that read state, not pixels.
    bool headless = false;

    void SetUp() override {
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::AudioSystem::SetDefaultBackend(eng::AudioBackendKind::Null);
        Game::ResetServices();
        dataDir = std::filesystem::temp_directory_path() /
                  ("runmat-screens-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        eng::Paths::SetPersistentDataPath(dataDir);
        eng::AppSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.headless = headless;
        app = std::make_unique<eng::App>(world, settings);
        app->Open();
        SetUpScene(world, *app, 7);
        ui = std::make_unique<UiDriver>(world);
    }
    void TearDown() override {
        ui.reset();
        app.reset();
        RaceContext::Reset();
        Game::ResetServices();
        eng::Screen::Reset();
        eng::Input::Reset();
        std::filesystem::remove_all(dataDir);
    }
    // Coarse frames keep the software renderer's work small; physics still
    // takes its fixed steps. Only the last frame is drawn: a picture is read
    // after it, and the frames before it would change nothing on it.
    void Run(double seconds, double frame = 1.0 / 20.0) {
        for (double t = 0.0; t < seconds; t += frame) {
            if (t + frame < seconds)
                app->FrameWithoutDrawing(frame);
            else
                app->Frame(frame);
        }
    }
    void Press(const std::string& name) {
        const std::string error = ui->Click(name);
        ASSERT_TRUE(error.empty()) << error;
        Run(0.1);
    }
    // Writes the frame on screen now and reads it back. The pictures go to
    // the build tree, or to RUNMAT_SHOT_DIR when it is set (the docs).
    Picture Shot(const std::string& name) {
        app->Frame(1.0 / 60.0);
        const char* dir = std::getenv("RUNMAT_SHOT_DIR");
        const std::filesystem::path folder =
            dir ? std::filesystem::path(dir) : std::filesystem::path("test-data/screens");
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".png");
        std::string error;
        EXPECT_TRUE(app->SaveScreenshot(file, &error)) << error;
        Picture p;
        int channels = 0;
        p.pixels.reset(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4));
        EXPECT_TRUE(p.pixels) << file;
        return p;
    }

    std::filesystem::path dataDir;
    eng::World world;
    std::unique_ptr<eng::App> app;
    std::unique_ptr<UiDriver> ui;
};

}  // namespace runmat::testing
