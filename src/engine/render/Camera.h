#pragma once
// A view into the scene: perspective (vertical fieldOfView in degrees) or
// orthographic (orthographicSize = half the view height in world units),
// drawn into `rect` (normalised viewport of the screen) after cameras of lower
// depth, showing the layers of cullingMask. The camera looks along its
// transform's +Z with +Y up.
// Screen points are pixels from the bottom left of the screen; viewport points
// are 0..1 across the camera's rect; the z of a screen or viewport point is
// the distance in world units in front of the camera, as game code expects.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace eng {

class World;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* FindMain(const World& world);

    // The camera's rect in screen pixels (from Screen's size).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool SeesLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
    }

    // World -> view space (OpenGL style: the camera looks down -Z).
    Mat4 worldToCameraMatrix() const;
    // View -> clip space, depth -1..1.
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    // A ray from the near plane through the point (z ignored).
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const;

    // Whether any part of the box may be inside the view volume.
    bool IsVisible(const Bounds& worldBounds) const;
    // The six planes (xyz normal pointing inwards, w offset) of the view
    // volume for a view-projection matrix.
    static std::array<Vec4, 6> FrustumPlanes(const Mat4& viewProjection);
    static bool BoxInPlanes(const std::array<Vec4, 6>& planes, const Bounds& box);

  private:
    Vec3 PointOnNearPlane(Vec2 viewport) const;
    bool enabled_ = true;
};

}  // namespace eng
