#include "engine/platform/App.h"

#include <gtest/gtest.h>

#include <string>

#include "OffscreenGL.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/EventPump.h"

namespace {

using AppTest = testsupport::OffscreenGLTest;

// OpenAL Soft's null driver (ALSOFT_DRIVERS=null in this test's environment)
// is a real device that plays into nothing.
TEST_F(AppTest, OpensTheSoundDevicePausesItWithTheAppAndClosesItAtClose) {
    eng::AudioSystem* audio = app->audio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio, world.GetSystem<eng::AudioSystem>());
    EXPECT_EQ(std::string(audio->backend().name()), "openal");

    SDL_Event event{};
    event.type = SDL_APP_WILLENTERBACKGROUND;
    app->events()->Handle(event);
    EXPECT_TRUE(audio->paused());
    event.type = SDL_APP_DIDENTERFOREGROUND;
    app->events()->Handle(event);
    EXPECT_FALSE(audio->paused());

    app->Close();
    EXPECT_EQ(app->audio(), nullptr);
    EXPECT_EQ(std::string(world.GetSystem<eng::AudioSystem>()->backend().name()), "null");
}

// The offscreen driver here is llvmpipe, a software rasteriser: it stays
// plain unless asked, and asked it gets a multisampled window made afresh.
TEST(App, MultisamplesOnASoftwareRasteriserOnlyWhenAsked) {
    for (const bool onSoftware : {false, true}) {
        eng::World world;
        eng::AppSettings settings;
        settings.hidden = true;
        settings.vsync = false;
        settings.multisampleOnSoftware = onSoftware;
        eng::App app(world, settings);
        app.Open();
        EXPECT_EQ(app.multisamples(), onSoftware ? settings.multisamples : 0) << onSoftware;
        EXPECT_NE(app.window(), nullptr);
    }
}

TEST(App, HeadlessRunsOnTheNullSoundBackend) {
    eng::World world;
    eng::AppSettings settings;
    settings.headless = true;
    eng::App app(world, settings);
    app.Open();
    ASSERT_NE(app.audio(), nullptr);
    EXPECT_EQ(std::string(app.audio()->backend().name()), "null");
}

}  // namespace
