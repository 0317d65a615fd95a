#pragma once
// The pointer, touch and keyboard state of the current frame, as the platform
// saw it. The EventPump feeds it at the start of each frame (mouse as touch
// on desktop, SDL finger events on touch screens); game code reads it, and
// tests may inject events through the same feeding calls. Positions are
// screen pixels from the bottom left, like camera screen points.

#include <array>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    long long fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    Backspace,
    Delete,
    Tab,
    Return,
    Escape,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    // The letter keys, whatever the keyboard layout's shift state.
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

class Input {
  public:
    static Vec2 mousePosition() { return mouse_; }
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mouseScrollDelta() { return scroll_; }

    static int touchCount() { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside 0..touchCount-1.
    static const Touch& GetTouch(int index) { return touches_.at(static_cast<std::size_t>(index)); }

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    // Text typed this frame (UTF-8).
    static const std::string& inputString() { return text_; }
    static bool textInputActive() { return textInputActive_; }

    // --- feeding (EventPump, tests) ---
    // Forgets this frame's downs, ups, text and ended touches.
    static void BeginFrame();
    static void OnMouseMove(Vec2 position);
    static void OnMouseButton(int button, bool down, Vec2 position);
    static void OnScroll(Vec2 delta) { scroll_ += delta; }
    static void OnFinger(long long fingerId, Vec2 position, TouchPhase phase);
    static void OnKey(KeyCode key, bool down);
    static void OnText(const std::string& utf8) { text_ += utf8; }
    // Asks the platform to show or hide the text keyboard (set by the App's hook).
    static void SetTextInputActive(bool active);
    static void SetTextInputHook(void (*hook)(bool active)) { textHook_ = hook; }
    // Forgets everything (tests).
    static void Reset();

  private:
    static constexpr int kButtons = 5;
    static inline Vec2 mouse_{0.0f};
    static inline Vec2 scroll_{0.0f};
    static inline std::array<bool, kButtons> held_{};
    static inline std::array<bool, kButtons> down_{};
    static inline std::array<bool, kButtons> up_{};
    static inline std::vector<Touch> touches_;
    static inline std::array<bool, static_cast<int>(KeyCode::Count)> keys_{};
    static inline std::array<bool, static_cast<int>(KeyCode::Count)> keysDown_{};
    static inline std::string text_;
    static inline bool textInputActive_ = false;
    static inline void (*textHook_)(bool) = nullptr;
};

}  // namespace eng
