/*
 * Brings up the window, GL context, audio and input around a World, drives it frame by frame and
 * takes it all down again. Open either installs null backends (headless) or runs OpenWindow,
 * CreateContext and the renderer in that order, since each needs the one before. A failure on the
 * way calls Close, which checks each handle by itself and so can undo a half-finished start. The
 * render, event and audio systems are added to the World and stay there, while App keeps plain
 * pointers to them.
 */
#include "engine/platform/App.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/CanvasPainter.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Input.h"
#include "engine/platform/UiInput.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"

namespace eng {

namespace {

void TextInputHook(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Under the leak checker, the GL driver and the GL/EGL dispatch libraries
// SDL loads must stay mapped until exit: an unloaded driver shows up as leaks
// in an unknown module, and an unloaded library with thread-local storage
// crashes the checker's thread scan.
#if defined(__SANITIZE_ADDRESS__)
#define RUNMAT_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a compiler without __has_feature could not parse the call within the
// same condition as the defined() check.
#define RUNMAT_LEAK_CHECK 1
#endif
#endif

// Called ahead of SDL_Init. The static local makes it run once per process, however many Apps are
// opened.
void PinGLLibrariesForLeakCheck() {
#if defined(RUNMAT_LEAK_CHECK)
    static const bool pinned = [] {
        for (const char* name :
             {"swrast_dri.so", "dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "libGLdispatch.so.0", "libGL.so.1",
              "libGLX.so.1", "libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0",
              "libOpenGL.so.0"}) {
            // RTLD_NODELETE keeps a library mapped even after SDL closes its own handle. Results
            // are ignored because the names cover several systems and a missing one simply fails
            // to load.
            dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
        }
        return true;
    }();
    (void)pinned;
#endif
}

// Reads SDL's current error text, so it must be built before any clean-up call that could replace
// that text.
std::runtime_error SdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

// Only a reference to the World is kept, and the destructor's Close still uses systems the World
// holds, so the World must outlive the App. The size check applies to headless runs too, since
// Open passes the size to Screen.
App::App(World& world, AppSettings settings) : world_(world), settings_(std::move(settings)) {
    if (settings_.width <= 0 || settings_.height <= 0)
        throw std::invalid_argument("the window size must be positive");
}

App::~App() {
    Close();
}

void App::Open() {
    if (open_) return;
    // This is the requested size. With a window, CreateContext replaces it by the real drawable
    // size.
    Screen::SetSize(settings_.width, settings_.height);
    const Vec4& inset = settings_.safeAreaInsets;
    Screen::SetSafeAreaInsets(inset.x, inset.y, inset.z, inset.w);
    // Headless leaves events_, painter_ and uiInput_ null, which is why the frame and quit methods
    // test them.
    if (settings_.headless) {
        render_ = world_.AddSystem<RenderSystem>(world_, std::make_unique<NullRenderer>());
        OpenAudio();
        open_ = true;
        return;
    }
    OpenWindow();
    CreateContext();
    std::unique_ptr<GLRenderer> renderer;
    try {
        renderer = std::make_unique<GLRenderer>(es_);
    } catch (...) {
        // The window and context already exist here, so they are released before the renderer's
        // own exception goes on to the caller.
        Close();
        throw;
    }
    events_ = world_.AddSystem<EventPump>(world_, window_);
    render_ = world_.AddSystem<RenderSystem>(world_, std::move(renderer));
    painter_ = std::make_unique<CanvasPainter>(world_);
    render_->AddOverlay(painter_.get());
    uiInput_ = std::make_unique<UiInput>(world_);
    // The listeners capture this and live in a system that stays in the World, so Close has to
    // clear them.
    events_->SetPointerListener([this](const PointerEvent& e) { uiInput_->OnPointer(e); });
    events_->SetKeyListener([this](KeyCode key, bool down) { uiInput_->OnKey(key, down); });
    events_->SetTextListener([this](const std::string& text) { uiInput_->OnText(text); });
    OpenAudio();
    events_->SetPauseListener([this](bool paused) {
        if (audio_) audio_->SetPaused(paused);
    });
    Input::SetTextInputHook(&TextInputHook);
    // SDL 2 can switch text input on by itself when video starts. Turning it off here leaves the
    // hook to decide.
    SDL_StopTextInput();
    open_ = true;
    Log::Info("window " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) +
              " on " + backend_ + " (" + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
              ")");
}

void App::OpenWindow() {
    PinGLLibrariesForLeakCheck();
    // A touch also arrives as mouse events, but a mouse does not produce touch events, so mouse
    // handling alone covers both.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL video");
    sdlStarted_ = true;
    // SDL applies these attributes when it creates a window, so they must be set before
    // CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    const int wanted = MultisamplesUpFront();
    window_ = CreateWindow(wanted);
    // A display with no multisampled visual refuses the window itself.
    if (!window_ && wanted) window_ = CreateWindow(0);
    if (!window_) {
        // The error is captured first, because the SDL calls inside Close could overwrite its
        // text.
        const auto error = SdlError("cannot open a window");
        Close();
        throw error;
    }
}

int App::MultisamplesUpFront() const {
    if (settings_.multisamples <= 1) return 0;
#ifdef __EMSCRIPTEN__
    // A canvas keeps the first context it gets: ask at once.
    return settings_.multisamples;
#else
    // Asked only once the plain context has shown what draws (see below).
    return 0;
#endif
}

// Multisampling is fixed when a window is created, so this opens a second window beside the plain
// one and swaps over only if a context can be made for it. It needs a current context, because it
// asks that context for its sample count and renderer name. A single sample, or samples already
// granted, ends it at once.
bool App::UpgradeToMultisampling() {
    int asked = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &asked);
    if (settings_.multisamples <= 1 || asked > 0) return false;
    // A software rasteriser pays for every sample: on llvmpipe four samples
    // halve the frame rate and hold the first frame back by ~140 ms.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A std::string must not be built from a null pointer, and glGetString can return null.
    const std::string name = renderer ? renderer : "";
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (!settings_.multisampleOnSoftware && name.find(software) != std::string::npos) {
            Log::Info("multisampling: skipped on the software renderer " + name);
            return true;
        }
    SDL_Window* multisampled = CreateWindow(settings_.multisamples);
    if (!multisampled) return false;
    SDL_Window* plain = window_;
    SDL_GLContext plainContext = context_;
    window_ = multisampled;
    context_ = TryContext();
    if (context_) {
        // The plain context and window are released only now that their replacements exist. The
        // new pair is then made current explicitly.
        SDL_GL_DeleteContext(plainContext);
        SDL_DestroyWindow(plain);
        SDL_GL_MakeCurrent(window_, context_);
        return false;
    }
    // Some drivers have multisampled windows but no context for them.
    SDL_DestroyWindow(multisampled);
    window_ = plain;
    context_ = plainContext;
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    SDL_GL_MakeCurrent(window_, context_);
    return false;
}

SDL_Window* App::CreateWindow(int samples) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.hidden) flags |= SDL_WINDOW_HIDDEN;
    // GL attributes are global SDL state. Both are written on every call, zeros included, so a
    // retry with 0 samples does not inherit an earlier request for 4.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    return SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            settings_.width, settings_.height, flags);
}

// Tries core 3.3, then ES 3.0, and returns null if both fail. es_ goes on to the GLRenderer and
// backend_ to the log, and each is set alongside the attempt it describes.
SDL_GLContext App::TryContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    es_ = false;
    backend_ = "gl 3.3 core";
    if (context) return context;
    // Phones and some drivers only offer OpenGL ES.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    es_ = true;
    backend_ = "gles 3.0";
    return SDL_GL_CreateContext(window_);
}

void App::CreateContext() {
    context_ = TryContext();
    int asked = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &asked);
    // A retry makes sense only if samples were asked for. The window has to be replaced as well,
    // since its pixel format came with the samples.
    if (!context_ && asked > 0) {
        // Some drivers have multisampled windows but no context for them.
        SDL_DestroyWindow(window_);
        window_ = CreateWindow(0);
        if (window_) context_ = TryContext();
    }
    // Also reached when the plain window could not be created, as context_ is then still null.
    if (!context_) {
        const auto error = SdlError("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context");
        Close();
        throw error;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Runs before the swap interval and size are handled, because it may replace both window_ and
    // context_, and the swap interval belongs to the current context.
    const bool skipped = UpgradeToMultisampling();
    if (SDL_GL_SetSwapInterval(settings_.vsync ? 1 : 0) != 0 && settings_.vsync)
        Log::Warning(std::string("vsync is not available: ") + SDL_GetError());
    int w = 0, h = 0;
    // On a high-density display the drawable is larger than the window: 540 x 960 at a factor of 2
    // gives 1080 x 1920 pixels.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    Screen::SetSize(w, h);
    GLint samples = 0;
    // The driver may grant another number than was asked, so the real count is read back. A count
    // of 1 is stored as 0, meaning not multisampled.
    glGetIntegerv(GL_SAMPLES, &samples);
    multisamples_ = samples > 1 ? samples : 0;
    if (settings_.multisamples > 1 && !skipped)
        Log::Info(multisamples_ ? "multisampling: " + std::to_string(multisamples_) + " samples"
                                : std::string("multisampling: not offered, edges drawn plain"));
}

void App::OpenAudio() {
    // OpenALAudioBackend::Create says why in the log when no device opens.
    std::unique_ptr<AudioBackend> backend;
    if (!settings_.headless) backend = AudioSystem::MakeBackend(AudioBackendKind::OpenAL);
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    // An AudioSystem already in the World, such as one left by an earlier Close, gets a new
    // backend instead of a second system being added.
    if (auto* existing = world_.GetSystem<AudioSystem>()) {
        existing->ReplaceBackend(std::move(backend));
        audio_ = existing;
    } else {
        audio_ = world_.AddSystem<AudioSystem>(world_, std::move(backend));
    }
}

// Releases in reverse order of need: listeners, audio, GL objects, context, window, then SDL.
// Handles are tested and nulled as they go, so a repeated call, or one after a failed Open, skips
// what is not there.
void App::Close() {
    if (render_ || events_) {
        // The systems stay in the World; without a context they must not draw.
        if (events_) {
            events_->SetPointerListener(nullptr);
            events_->SetKeyListener(nullptr);
            events_->SetTextListener(nullptr);
            events_->SetPauseListener(nullptr);
        }
    }
    Input::SetTextInputHook(nullptr);
    if (audio_) {
        // Lets the device go; sources left in the World play on nothing.
        audio_->ReplaceBackend(nullptr);
        audio_ = nullptr;
    }
    if (context_) {
        // GL objects belong to the context: the renderer goes first.
        if (render_) render_->ReplaceRenderer(std::make_unique<NullRenderer>());
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        // Only the subsystems started here are ended, and only if SDL_Init succeeded.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }
    open_ = false;
}

void App::Frame(double seconds) {
    // Text input is brought up to date before the step, and the buffers are swapped only after it,
    // when the frame has been drawn.
    if (uiInput_) uiInput_->UpdateTextInput();
    world_.Step(seconds);
    if (window_ && context_) SDL_GL_SwapWindow(window_);
}

void App::FrameWithoutDrawing(double seconds) {
    if (uiInput_) uiInput_->UpdateTextInput();
    if (render_) render_->SetDrawing(false);
    world_.Step(seconds);
    // Drawing is switched back on at once, so the next Frame draws as usual.
    if (render_) render_->SetDrawing(true);
}

bool App::Capture(ImageBuffer& out) {
    return render_ && render_->renderer().ReadPixels(out);
}

// The error pointer is optional. It gets a text here when there is no picture, and is handed to
// SavePng for failures while writing.
bool App::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    ImageBuffer image;
    if (!Capture(image)) {
        if (error) *error = "no picture to save (headless, or nothing rendered yet)";
        return false;
    }
    return ImageFile::SavePng(path, image, error);
}

bool App::quitRequested() const {
    return events_ && events_->quitRequested();
}

}  // namespace eng
