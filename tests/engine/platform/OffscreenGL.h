#pragma once
// Test set-up for anything that opens a GL window: each test gets a hidden
// 540x960 App on SDL's offscreen driver (or Xvfb when SDL_VIDEODRIVER says
// x11). App::Open pins the GL libraries for the leak checker itself.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"

namespace testsupport {

class OffscreenGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::AppSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        app = std::make_unique<eng::App>(world, settings);
        app->Open();
    }
    void TearDown() override {
        app.reset();
        eng::Screen::Reset();
        eng::Input::Reset();
    }

    eng::World world;
    std::unique_ptr<eng::App> app;
};

}  // namespace testsupport
