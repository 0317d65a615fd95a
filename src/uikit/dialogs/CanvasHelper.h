#pragma once
// Small coordinate conversions for UI rectangles (world units under a root
// canvas are screen pixels).

#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace runmat {

class CanvasHelper {
  public:
    // From the world corners: x from corners 0 and 2, y from corners 0 and 1.
    static eng::Rect GetWorldRect(const eng::RectTransform& rectTransform);
    // The rectangle's world position scaled from screen pixels to canvas units.
    static eng::Vec2 GetCanvasPosition(const eng::RectTransform& canvasTransform,
                                       const eng::RectTransform& rectTransform);
    // The screen point canvasPosition on the rectangle's plane (as `camera`
    // sees it; none: a screen-space canvas), then through the main camera's
    // screen-to-world conversion (the plane point itself without one).
    static eng::Vec3 CanvasToWorldPoint(const eng::RectTransform& rectTransform,
                                        eng::Vec2 canvasPosition, const eng::Camera* camera);
};

}  // namespace runmat
