// runmat in a browser page. The browser owns the loop: main() mounts the save
// folder (IndexedDB) and returns; once the stored save has been read back into
// it, Start() builds the game and hands App::Frame to the page's animation
// frames. A blocking loop would never let the page draw, and ASYNCIFY cannot
// be combined with wasm exceptions.
//
// The page (shell.html) passes its settings in Module.runmat: a seed, and for
// checks a number of fixed 1/60 s frames after which the picture is written to
// /frame.png and the loop stops, whether to run on the null backends, and
// whether to skip the menu and start a team race at once.

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/QuickStart.h"
#include "app/SceneSetup.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kFramePicture = "/frame.png";

// clang-format off
EM_JS(int, PageSetting, (const char* name, int fallback), {
    const value = Module.runmat && Module.runmat[UTF8ToString(name)];
    return value === undefined ? fallback : value | 0;
});

EM_JS(void, PageSafeArea, (float* out), {
    const inset = Module.runmatSafeArea ? Module.runmatSafeArea() : [0, 0, 0, 0];
    for (let i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = inset[i];
});

EM_JS(void, PageMountSave, (const char* folder), {
    Module.runmatMountSave(UTF8ToString(folder));
});

EM_JS(void, PageFramesDone, (int frames, double frameMs, int errors), {
    Module.runmatFramesDone(frames, frameMs, errors);
});

EM_JS(void, PageFirstFrame, (), {
    if (Module.runmatFirstFrame) Module.runmatFirstFrame();
});
// clang-format on

struct WebGame {
    eng::World world;
    std::unique_ptr<eng::App> app;
    int fixedFrames = 0;
    int frame = 0;
    double last = 0.0;
    double frameMs = 0.0;
    int errors = 0;
};

WebGame* game = nullptr;

void ApplySafeArea() {
    float inset[4] = {0, 0, 0, 0};
    PageSafeArea(inset);
    eng::Screen::SetSafeAreaInsets(inset[0], inset[1], inset[2], inset[3]);
}

// One frame; false once the loop has stopped.
bool OneFrame() {
    WebGame& g = *game;
    const double now = emscripten_get_now();
    double seconds = g.world.fixedFrameTime();
    if (g.fixedFrames == 0 && g.last > 0.0) seconds = std::min(0.1, (now - g.last) / 1000.0);
    g.last = now;
    try {
        g.app->Frame(seconds);
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("runmat stopped: ") + error.what());
        emscripten_cancel_main_loop();
        return false;
    }
    g.frameMs += emscripten_get_now() - now;
    if (++g.frame == 1) PageFirstFrame();
    if (g.fixedFrames > 0 && g.frame == g.fixedFrames) {
        std::string error;
        if (!g.app->headless() && !g.app->SaveScreenshot(kFramePicture, &error))
            eng::Log::Error(error);
        emscripten_cancel_main_loop();
        PageFramesDone(g.frame, g.frameMs / g.frame, g.errors);
        return false;
    }
    return true;
}

void Frame() {
    // A headless check runs its frames back to back: the page's clock is too
    // coarse (0.1 ms, with jitter) to time a single frame of the null backends.
    const bool batch = game->app->headless() && game->fixedFrames > 0;
    while (OneFrame() && batch) {
    }
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    // A hidden page gets no frames and may be closed without a word: the
    // game pauses (and writes its save) now, not at the next frame.
    SDL_Event e{};
    e.type = event->hidden ? SDL_APP_WILLENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND;
    SDL_PushEvent(&e);
    if (event->hidden) EM_ASM(Module.runmatFlushSave());
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    ApplySafeArea();
    return EM_FALSE;
}

}  // namespace

// Called by the page once the stored save is in the save folder.
extern "C" EMSCRIPTEN_KEEPALIVE void runmat_start() {
    try {
        eng::Paths::SetPersistentDataPath(kSaveFolder);
        const auto seed = static_cast<std::uint32_t>(PageSetting("seed", 0));
        eng::Random::InitState(seed);
        game = new WebGame();
        game->fixedFrames = PageSetting("frames", 0);
        eng::AppSettings settings;
        settings.vsync = true;
        // The game on the null renderer and sound, for timing the game
        // itself against the native headless run.
        settings.headless = PageSetting("headless", 0) != 0;
        game->app = std::make_unique<eng::App>(game->world, settings);
        game->app->Open();
        ApplySafeArea();
        runmat::SetUpScene(game->world, *game->app, seed);
        if (PageSetting("team", 0) != 0)
            game->world.CreateObject("QuickStart")->AddComponent<runmat::QuickStart>();
    } catch (const std::exception& error) {
        eng::Log::Error(std::string("runmat cannot start: ") + error.what());
        EM_ASM(Module.runmatFailed());
        return;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
    emscripten_set_main_loop(Frame, 0, false);
}

int main() {
    eng::Log::SetSink([](eng::LogLevel level, std::string_view message) {
        if ((level == eng::LogLevel::Error || level == eng::LogLevel::Exception) && game)
            ++game->errors;
        std::fprintf(stderr, "[%s] %.*s\n", eng::Log::LevelName(level),
                     static_cast<int>(message.size()), message.data());
    });
    PageMountSave(kSaveFolder);
    return 0;
}
