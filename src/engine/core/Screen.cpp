/*
 * Stores surface size and edge insets separately and combines them only when the safe area is
 * read, so insets clipped by a small window return in full when it grows.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace eng {

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

Rect Screen::safeArea() {
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // Left is served before right: at width 100, insets 80 and 50 leave left 80, right 20 and
    // width 0, never negative.
    const float left = std::min(insetLeft_, w);
    const float right = std::min(insetRight_, w - left);
    const float bottom = std::min(insetBottom_, h);
    const float top = std::min(insetTop_, h - bottom);
    return Rect(left, bottom, w - left - right, h - bottom - top);
}

void Screen::SetSafeAreaInsets(float left, float top, float right, float bottom) {
    insetLeft_ = std::max(0.0f, left);
    insetTop_ = std::max(0.0f, top);
    insetRight_ = std::max(0.0f, right);
    insetBottom_ = std::max(0.0f, bottom);
}

void Screen::Reset() {
    width_ = 540;
    height_ = 960;
    SetSafeAreaInsets(0, 0, 0, 0);
    dpi_ = 160.0f;
}

}  // namespace eng
