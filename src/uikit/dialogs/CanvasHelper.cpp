/*
 * Converts between world, screen and canvas coordinates by plain scaling or by intersecting a
 * camera ray with the rectangle's plane.
 */
#include "uikit/dialogs/CanvasHelper.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/math/Ray.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

eng::Rect CanvasHelper::GetWorldRect(const eng::RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    // Taking the minimum and maximum keeps the size from going negative when the rectangle is
    // mirrored.
    float xMin = std::min(c[0].x, c[2].x), xMax = std::max(c[0].x, c[2].x);
    float yMin = std::min(c[0].y, c[1].y), yMax = std::max(c[0].y, c[1].y);
    return eng::Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

eng::Vec2 CanvasHelper::GetCanvasPosition(const eng::RectTransform& canvasTransform,
                                          const eng::RectTransform& rt) {
    eng::Vec3 p = rt.position();
    eng::Vec2 size = canvasTransform.sizeDelta();
    // On a screen 1920 wide with a canvas 960 wide, x = 480 gives 480 / 1920 * 960 = 240.
    return {p.x / static_cast<float>(eng::Screen::width()) * size.x,
            p.y / static_cast<float>(eng::Screen::height()) * size.y};
}

eng::Vec3 CanvasHelper::CanvasToWorldPoint(const eng::RectTransform& rt, eng::Vec2 canvasPosition,
                                           const eng::Camera* camera) {
    eng::Vec3 onPlane(canvasPosition, rt.position().z);
    if (camera) {
        eng::Ray ray = camera->ScreenPointToRay(eng::Vec3(canvasPosition, 0.0f));
        eng::Vec3 normal = rt.forward();
        float denom = glm::dot(ray.direction, normal);
        // A ray nearly parallel to the plane has no usable hit and would divide by almost zero;
        // the point at the rectangle's z is kept then.
        if (std::abs(denom) > 1e-6f) {
            // Solves for the ray parameter at the plane: from z = 0 along (0, 0, 1) to a plane at
            // z = 10 facing the same way, t = 10 / 1 = 10.
            float t = glm::dot(rt.position() - ray.origin, normal) / denom;
            onPlane = ray.origin + ray.direction * t;
        }
    }
    const eng::Camera* main = eng::Camera::FindMain(rt.world());
    return main ? main->ScreenToWorldPoint(onPlane) : onPlane;
}

}  // namespace runmat
