/*
 * Drives the real camera from a body, a target group and a shake. LateUpdate turns damping into a
 * blend factor and Snap uses 1; both go through Place, which computes the aim, eases rotation and
 * field of view towards it, then writes the results out. The eased state lives in this object's
 * transform and fov_, which the next call starts from.
 */
#include "engine/rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraShake.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/TrackedDolly.h"

namespace eng {

TrackedDolly* VirtualCamera::GetTrackedDolly() const {
    return GetComponent<TrackedDolly>();
}

void VirtualCamera::LateUpdate() {
    const float dt = world().time().deltaTime;
    // The exponential makes easing independent of frame rate: after `damping` seconds about 95% of
    // the gap is closed (1 - e^-3). The first placement has no earlier aim to ease from, so it
    // jumps.
    const float blend = !placed_ || damping <= 0.0f ? 1.0f : 1.0f - std::exp(-3.0f * dt / damping);
    Place(blend);
}

void VirtualCamera::Snap() {
    Place(1.0f);
}

void VirtualCamera::Place(float blend) {
    placed_ = true;
    TrackedDolly* body = GetTrackedDolly();
    // Position is not damped; only rotation and field of view use the blend.
    const Vec3 at = body ? body->CameraPosition() : transform().position();
    Quat rotation = transform().rotation();
    float fov = fov_;
    if (lookAt && !lookAt->IsEmpty()) {
        const Vec3 centre = lookAt->Position();
        const Vec3 toward = centre - at;
        const float distance = glm::length(toward);
        // At nearly zero distance there is no direction to look along and the division below would
        // blow up, so the current rotation and field of view stay.
        if (distance > 1e-4f) {
            rotation = Euler::LookRotation(toward / distance);
            // The field of view is vertical: on a portrait screen the sphere
            // must fit the narrower horizontal extent.
            const float aspect = output ? std::min(1.0f, output->aspect()) : 1.0f;
            // Radius 1 at distance 4 with framing 0.75 and aspect 1 gives atan(1/3), about 18.4
            // degrees, so a field of view near 37.
            const float half =
                std::atan(lookAt->Radius() /
                          (distance * std::max(0.05f, framingSize) * std::max(0.1f, aspect)));
            fov = std::clamp(glm::degrees(2.0f * half), minFov, maxFov);
        }
    }
    const Quat from = transform().rotation();
    rotation = glm::slerp(from, rotation, blend);
    fov_ = fov_ + (fov - fov_) * blend;
    transform().SetPose(at, rotation);
    if (!output) return;
    Vec3 shownAt = at;
    Quat shown = rotation;
    if (shake) shake->Perturb(shownAt, shown);
    output->transform().SetPose(shownAt, shown);
    output->fieldOfView = fov_;
}

}  // namespace eng
