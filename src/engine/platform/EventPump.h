#pragma once
// The platform step at the start of every frame: drains SDL's event queue
// into Input (mouse as touch, SDL finger events, keys, text), keeps Screen's
// size in step with the window, and turns focus, background and quit events
// into the World's OnApplicationPause/OnApplicationQuit. Mobile lifecycle
// events are caught in an SDL event filter, so the game saves before the OS
// suspends it. Added to the World by App::Open.

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/platform/Input.h"
#include "engine/platform/PointerEvent.h"

namespace eng {

class World;

class EventPump final : public WorldSystem {
  public:
    EventPump(World& world, SDL_Window* window);
    ~EventPump() override;
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    void BeginFrame() override;
    // Handles one event as if SDL had delivered it (the pump and tests).
    void Handle(const SDL_Event& event);

    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }
    // Receives every pointer press, move and release (the UI's event system).
    void SetPointerListener(std::function<void(const PointerEvent&)> listener) {
        pointerListener_ = std::move(listener);
    }
    // Receives key presses/releases and typed text (the UI's focused field).
    void SetKeyListener(std::function<void(KeyCode, bool down)> listener) {
        keyListener_ = std::move(listener);
    }
    void SetTextListener(std::function<void(const std::string&)> listener) {
        textListener_ = std::move(listener);
    }
    // Told when the application goes to the background or loses focus
    // (true) and when it comes back (false), before the World hears of it.
    void SetPauseListener(std::function<void(bool paused)> listener) {
        pauseListener_ = std::move(listener);
    }

  private:
    static int FilterLifecycle(void* self, SDL_Event* event);
    void SetPaused(bool paused);
    void Quit();
    Vec2 ToScreen(int x, int y) const;
    void EmitPointer(PointerEvent::Kind kind, long long id, Vec2 position);
    void RefreshScreenSize();

    World& world_;
    SDL_Window* window_;
    bool quit_ = false;
    bool paused_ = false;
    std::function<void(const PointerEvent&)> pointerListener_;
    std::function<void(KeyCode, bool)> keyListener_;
    std::function<void(bool)> pauseListener_;
    std::function<void(const std::string&)> textListener_;
};

}  // namespace eng
