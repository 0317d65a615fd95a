#pragma once
// The size of the drawing surface in pixels and the part of it free of
// notches and rounded corners (the safe area, pixels from the bottom left).
// The platform App sets both when the window opens or resizes; headless runs
// keep the 540x960 portrait default. Cameras and the canvas read it.

#include "engine/math/Rect.h"

namespace eng {

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Sizes below 1 pixel are raised to 1, so aspect ratios stay finite.
    // A resize keeps the safe-area insets, clipped to the new size.
    static void SetSize(int width, int height);
    static Rect safeArea();
    // Insets from the left, top, right and bottom edges, in pixels; negative
    // values count as 0.
    static void SetSafeAreaInsets(float left, float top, float right, float bottom);
    static float dpi() { return dpi_; }
    static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 160.0f; }
    // Back to 540x960, no insets (tests).
    static void Reset();

  private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float insetLeft_ = 0.0f;
    static inline float insetTop_ = 0.0f;
    static inline float insetRight_ = 0.0f;
    static inline float insetBottom_ = 0.0f;
    static inline float dpi_ = 160.0f;
};

}  // namespace eng
