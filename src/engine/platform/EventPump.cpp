/*
 * Feeds SDL events to the rest of the engine along two paths. BeginFrame drains the queue through
 * Handle, which converts positions to screen pixels and passes them to Input and to the pointer
 * listener. FilterLifecycle sees lifecycle events as SDL adds them, before the queue is drained.
 * Both paths end in SetPaused and Quit, whose flags drop a report that changes nothing.
 */
#include "engine/platform/EventPump.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace eng {

namespace {

// Finger id under which the left mouse button enters Input's touch list and pointer events.
constexpr long long kMousePointer = -1;

// Keys outside the switch and a to z become KeyCode::None. The letter arithmetic needs KeyCode's
// letters to be consecutive from A: SDLK_c is two past SDLK_a, so it gives A + 2.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        default:
            break;
    }
    // SDL names a letter key by its lower-case character.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    return KeyCode::None;
}

}  // namespace

// SDL keeps the raw `this` given to the watch, so the object must stay at one address until the
// destructor removes it. The size is read here so that Screen is set before the first window
// event.
EventPump::EventPump(World& world, SDL_Window* window) : world_(world), window_(window) {
    SDL_AddEventWatch(&EventPump::FilterLifecycle, this);
    RefreshScreenSize();
}

EventPump::~EventPump() {
    SDL_DelEventWatch(&EventPump::FilterLifecycle, this);
}

// SDL calls this while the event is being added, which matters on mobile, where the process may be
// suspended before the next BeginFrame polls the queue.
int EventPump::FilterLifecycle(void* self, SDL_Event* event) {
    auto* pump = static_cast<EventPump*>(self);
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
            pump->SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pump->SetPaused(false);
            break;
        case SDL_APP_TERMINATING:
            pump->Quit();
            break;
        default:
            break;
    }
    // SDL ignores the result of an event watch; the event still reaches the queue and later
    // Handle.
    return 1;
}

void EventPump::BeginFrame() {
    // Must come before the polling: it clears the one-frame state, so running it afterwards would
    // wipe the presses, text and scroll just collected.
    Input::BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void EventPump::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the callbacks, so a nested call with the same value returns at once.
    paused_ = paused;
    if (pauseListener_) pauseListener_(paused);
    world_.NotifyApplicationPause(paused);
}

// Reached from both SDL_QUIT and SDL_APP_TERMINATING; the flag lets the World be notified only
// once.
void EventPump::Quit() {
    if (quit_) return;
    quit_ = true;
    world_.NotifyApplicationQuit();
}

void EventPump::RefreshScreenSize() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Falls back to the size in window points when SDL reports no drawable size.
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    Screen::SetSize(w, h);
}

Vec2 EventPump::ToScreen(int x, int y) const {
    // Window coordinates are top-down in window points; screens are
    // bottom-up in drawable pixels.
    int ww = Screen::width(), wh = Screen::height();
    // Without a window, ww and wh keep the Screen size, so both scales are 1 or the zero-size
    // default.
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(Screen::width()) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(Screen::height()) / wh : 1.0f;
    // With an 800x600 window and a 1600x1200 drawable, both scales are 2: the point (10, 0)
    // becomes (20, 1198), and the bottom row y = 599 becomes 0.
    return Vec2(x * sx, (wh - 1 - y) * sy);
}

void EventPump::EmitPointer(PointerEvent::Kind kind, long long id, Vec2 position) {
    if (pointerListener_) pointerListener_(PointerEvent{kind, id, position});
}

void EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            // Losing focus pauses just as going to the background does; if both are reported, the
            // second changes nothing.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetPaused(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetPaused(false);
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshScreenSize();
            break;
        case SDL_MOUSEMOTION: {
            const Vec2 p = ToScreen(event.motion.x, event.motion.y);
            // Runs before the touch check, so the mouse position also follows the mouse events SDL
            // synthesises from touches.
            Input::OnMouseMove(p);
            // Touches arrive as finger events too; only a real mouse is pointer -1.
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Input gets a finger move only while the left button is held, whereas the pointer
            // event below is sent for hovering too.
            if (event.motion.state & SDL_BUTTON_LMASK) {
                Input::OnFinger(kMousePointer, p, TouchPhase::Moved);
            }
            EmitPointer(PointerEvent::Kind::Move, kMousePointer, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vec2 p = ToScreen(event.button.x, event.button.y);
            // SDL counts buttons from 1 and Input from 0, so left, middle and right become 0, 1
            // and 2. Input ignores indexes beyond its range.
            Input::OnMouseButton(event.button.button - 1, down, p);
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                break;
            Input::OnFinger(kMousePointer, p, down ? TouchPhase::Began : TouchPhase::Ended);
            EmitPointer(down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, kMousePointer, p);
            break;
        }
        case SDL_MOUSEWHEEL:
            Input::OnScroll(
                Vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as 0 to 1 from the top-left, so they scale by Screen
            // directly instead of going through ToScreen. On a 1000 pixel high screen, y = 0.25
            // becomes 750.
            const Vec2 p(event.tfinger.x * Screen::width(),
                         (1.0f - event.tfinger.y) * Screen::height());
            const long long id = static_cast<long long>(event.tfinger.fingerId);
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            Input::OnFinger(id, p, phase);
            const auto kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                              : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                           : PointerEvent::Kind::Move;
            EmitPointer(kind, id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Input::OnKey(MapKey(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            Input::OnText(event.text.text);
            break;
        default:
            break;
    }
}

}  // namespace eng
