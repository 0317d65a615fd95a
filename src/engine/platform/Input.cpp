/*
 * Holds the input state shared by the whole program. The On... calls record events as they arrive,
 * the Get... calls read the result, and BeginFrame separates frames by clearing what lasts only
 * one, while held buttons and keys carry over.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace eng {

namespace {
bool InRange(int button, int count) {
    return button >= 0 && button < count;
}
}  // namespace

bool Input::GetMouseButton(int button) {
    return InRange(button, kButtons) && held_[button];
}
bool Input::GetMouseButtonDown(int button) {
    return InRange(button, kButtons) && down_[button];
}
bool Input::GetMouseButtonUp(int button) {
    return InRange(button, kButtons) && up_[button];
}

bool Input::GetKey(KeyCode key) {
    return keys_[static_cast<int>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return keysDown_[static_cast<int>(key)];
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    keysDown_.fill(false);
    text_.clear();
    scroll_ = Vec2(0.0f);
    // Ended touches stay readable for the frame in which they ended. They must be erased before
    // the loop below, which would otherwise turn them back into Stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }
}

void Input::OnMouseMove(Vec2 position) {
    mouse_ = position;
}

void Input::OnMouseButton(int button, bool down, Vec2 position) {
    mouse_ = position;
    if (!InRange(button, kButtons)) return;
    // Only a change of state counts, so a repeated press sets nothing. A press and release within
    // one frame leaves both down_ and up_ set and held_ false.
    if (down && !held_[button]) down_[button] = true;
    if (!down && held_[button]) up_[button] = true;
    held_[button] = down;
}

void Input::OnFinger(long long fingerId, Vec2 position, TouchPhase phase) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (it == touches_.end()) {
        if (phase != TouchPhase::Began) return;  // an end without a start: nothing to end
        touches_.push_back(Touch{fingerId, position, Vec2(0.0f), TouchPhase::Began});
        return;
    }
    // Adds up over the frame: moves from x = 10 to 13 and then 18 give a delta of 3 + 5 = 8.
    it->deltaPosition += position - it->position;
    it->position = position;
    // A touch that began this frame keeps Began until the next frame unless it ends.
    if (it->phase == TouchPhase::Began && phase == TouchPhase::Moved) return;
    it->phase = phase;
}

void Input::OnKey(KeyCode key, bool down) {
    const int k = static_cast<int>(key);
    if (k <= 0 || k >= static_cast<int>(KeyCode::Count)) return;
    // Key repeats arrive as further presses; keys_ is already true then, so keysDown_ marks only
    // the first.
    if (down && !keys_[k]) keysDown_[k] = true;
    keys_[k] = down;
}

void Input::SetTextInputActive(bool active) {
    // The hook runs only when the value changes, so repeated requests are cheap.
    if (active == textInputActive_) return;
    textInputActive_ = active;
    if (textHook_) textHook_(active);
}

// Clears the text input flag directly, without calling the hook, which stays installed.
void Input::Reset() {
    mouse_ = Vec2(0.0f);
    scroll_ = Vec2(0.0f);
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
    touches_.clear();
    keys_.fill(false);
    keysDown_.fill(false);
    text_.clear();
    textInputActive_ = false;
}

}  // namespace eng
