#pragma once
// Test set-up for anything that opens a GL window: pins Mesa's software
// driver in memory (so ASan's leak report at exit can still symbolise what it
// allocated) and gives each test a hidden 540x960 App on SDL's offscreen
// driver (or Xvfb when SDL_VIDEODRIVER says x11).

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/Input.h"

namespace testsupport {

inline void PinMesaDriver() {
    static bool pinned = [] {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                 "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"}) {
            if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return true;
        }
        return false;
    }();
    (void)pinned;
}

class OffscreenGLTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PinMesaDriver();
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
