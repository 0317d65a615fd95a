/*
 * Finds the main camera, builds view and projection matrices and converts points between world,
 * viewport and screen space. Conversions rest on pixelRect, which follows the current Screen size,
 * and on the transform's pose where world space is involved; nothing is cached, so each call sees
 * the latest values. The way back to the world goes through a ray from the near plane, and
 * IsVisible tests a box against planes taken from the same combined matrix.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace eng {

Camera* Camera::FindMain(const World& world) {
    for (SceneObject* object : world.FindObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            if (camera->enabled()) return camera;
        }
    }
    return nullptr;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Clamping the edges rather than the size cuts off what lies outside the screen: x from -0.5
    // to 0.5 on a screen 1000 pixels wide gives x 0 and width 500.
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height + 0.5f);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect counts as square, which keeps the projection from dividing by zero.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The pose leaves out the transform's scale, so a scaled object does not stretch the view.
    const Mat4 pose = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our world is left-handed with +Z forward; GL's view space looks down -Z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // The projection needs a near plane above zero and a far plane beyond it: with both set to 0,
    // near becomes 0.0001 and far 0.0011.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    const float fov = Mathf::Clamp(fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad;
    return glm::perspective(fov, aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    // In perspective a point level with the camera has w 0, hence the tiny substitute. Behind the
    // camera w is negative and x and y come out mirrored, so check that z is positive before using
    // them.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc = Vec2(clip) / w;
    const float distance = glm::dot(world - transform().position(), transform().forward());
    return Vec3(ndc * 0.5f + 0.5f, distance);
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    const Rect r = pixelRect();
    return Vec3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    const Rect r = pixelRect();
    const float w = r.width > 0.0f ? r.width : 1.0f;
    const float h = r.height > 0.0f ? r.height : 1.0f;
    return Vec3((screen.x - r.x) / w, (screen.y - r.y) / h, screen.z);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::PointOnNearPlane(Vec2 viewport) const {
    // Depth -1 is the near plane in clip space, and viewport 0.5 maps to 0, the middle. Dividing
    // by w afterwards undoes the perspective.
    const Vec4 ndc(viewport * 2.0f - 1.0f, -1.0f, 1.0f);
    const Vec4 world = glm::inverse(viewProjectionMatrix()) * ndc;
    return Vec3(world) / world.w;
}

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    const Vec3 onNear = PointOnNearPlane(Vec2(viewport));
    // Orthographic rays all run parallel to forward; perspective rays fan out from the camera's
    // position.
    if (orthographic) return Ray(onNear, transform().forward());
    return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Ray ray = ViewportPointToRay(viewport);
    const Vec3 forward = transform().forward();
    const Vec3 eye = transform().position();
    if (orthographic) {
        // The ray starts on the near plane, so the point is first moved back level with the
        // camera. With a near plane of 0.3, z 5 then lands 5 units ahead, not 5.3.
        const Vec3 onCameraPlane = ray.origin - forward * glm::dot(ray.origin - eye, forward);
        return onCameraPlane + forward * viewport.z;
    }
    // viewport.z is measured along forward, not along the ray, so slanted rays need a longer step.
    // For a unit direction 60 degrees off the axis, along is 0.5 and z 10 takes 20 units.
    const float along = glm::dot(ray.direction, forward);
    return eye + ray.direction * (viewport.z / (along > 1e-6f ? along : 1e-6f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

std::array<Vec4, 6> Camera::FrustumPlanes(const Mat4& m) {
    // GLM stores columns, so transposing makes t[i] a row of the matrix. A point is inside when -w
    // <= x <= w, and likewise for y and z; row 3 plus row 0 is therefore the left plane, followed
    // by right, bottom, top, near and far.
    const Mat4 t = glm::transpose(m);
    std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes) {
        // Unit normals turn a plane's result into a distance in world units.
        const float length = glm::length(Vec3(p));
        if (length > 0.0f) p /= length;
    }
    return planes;
}

bool Camera::BoxInPlanes(const std::array<Vec4, 6>& planes, const Bounds& box) {
    const Vec3 c = box.center();
    const Vec3 e = box.extents();
    for (const Vec4& p : planes) {
        // How far the box extends towards the plane: extents (1, 2, 3) against normal (0, 1, 0)
        // reach 2. Only a box wholly behind one plane is rejected.
        const float reach = glm::dot(glm::abs(Vec3(p)), e);
        if (glm::dot(Vec3(p), c) + p.w < -reach) return false;
    }
    return true;
}

bool Camera::IsVisible(const Bounds& worldBounds) const {
    return BoxInPlanes(FrustumPlanes(viewProjectionMatrix()), worldBounds);
}

}  // namespace eng
