#pragma once
// The application shell: an SDL2 window (portrait, resizable) with an
// OpenGL 3.3 core context (OpenGL ES 3.0 where core GL is not offered), vsync,
// the EventPump and the GL RenderSystem plugged into the World; or, headless,
// the null renderer and no SDL at all. It opens the sound device at Open
// (OpenAL; the null backend when none opens, or headless), pauses it while
// the application is paused and closes it at Close. main() and window tests
// own one App per World and drive it frame by frame.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"
#include "engine/render/Renderer.h"

namespace eng {

class World;
class AudioSystem;
class CanvasPainter;
class EventPump;
class RenderSystem;
class UiInput;

struct AppSettings {
    std::string title = "Runmat";
    int width = 540;
    int height = 960;
    bool headless = false;
    bool vsync = true;
    // An invisible window (tests on the offscreen driver or Xvfb).
    bool hidden = false;
    // Simulated notch and rounded corners: left, top, right, bottom pixels.
    Vec4 safeAreaInsets{0.0f};
    // Samples per pixel asked of the window's picture (smooth edges); 0 or 1
    // asks for none. A driver that offers none gets a plain picture, and so
    // does a software rasteriser (llvmpipe), where samples cost frame rate.
    int multisamples = 4;
    // Multisamples on a software rasteriser too (to look at edges there).
    bool multisampleOnSoftware = false;
};

class App {
  public:
    App(World& world, AppSettings settings);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Opens the window and context (or the headless backends) and adds the
    // systems to the World. Throws std::runtime_error with SDL's reason.
    void Open();
    void Close();
    bool isOpen() const { return open_; }
    bool headless() const { return settings_.headless; }

    // One frame of `seconds`: the World's step, then the picture is shown.
    void Frame(double seconds);
    // One frame of `seconds` that is stepped but not drawn or shown: the
    // picture stays that of the last drawn frame. Tests that wait for game
    // time and look only at the end spare the software rasteriser this way.
    void FrameWithoutDrawing(double seconds);
    // The picture of the last frame (before it was shown); false headless.
    bool Capture(ImageBuffer& out);
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    bool quitRequested() const;
    RenderSystem& render() { return *render_; }
    // The World's audio once open: "openal" or "null" backend.
    AudioSystem* audio() { return audio_; }
    CanvasPainter* canvasPainter() { return painter_.get(); }
    EventPump* events() { return events_; }
    SDL_Window* window() const { return window_; }
    // "gl 3.3 core", "gles 3.0" or "null".
    const std::string& backendName() const { return backend_; }
    // Samples per pixel the window's picture really has (0: not multisampled).
    int multisamples() const { return multisamples_; }

  private:
    void OpenWindow();
    SDL_Window* CreateWindow(int samples);
    // Samples asked with the first window: on the desktop none, so a software
    // rasteriser never pays for them; UpgradeToMultisampling asks afterwards.
    int MultisamplesUpFront() const;
    // True when it chose to stay plain (a software rasteriser), and said so.
    bool UpgradeToMultisampling();
    void CreateContext();
    SDL_GLContext TryContext();
    void OpenAudio();

    World& world_;
    AppSettings settings_;
    bool open_ = false;
    bool sdlStarted_ = false;
    bool es_ = false;
    int multisamples_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    RenderSystem* render_ = nullptr;
    AudioSystem* audio_ = nullptr;
    EventPump* events_ = nullptr;
    std::unique_ptr<CanvasPainter> painter_;
    std::unique_ptr<UiInput> uiInput_;
    std::string backend_ = "null";
};

}  // namespace eng
