#pragma once
// A camera driver: every LateUpdate it stands at its body's point (a
// TrackedDolly on the same object, else where it is), looks at its target
// group's weighted centre and widens or narrows the field of view so the
// group's sphere fills `framingSize` of the view's narrower side (between
// minFov and maxFov).
// With `damping` above 0 it eases towards that aim instead of snapping. It
// writes the pose to its own transform and to `output`, the real camera;
// with a `shake`, the output's pose carries the shake on top (its own
// transform, from which the next frame eases, does not).

#include "engine/core/Behaviour.h"

namespace eng {

class Camera;
class CameraShake;
class TargetGroup;
class TrackedDolly;

class VirtualCamera : public Behaviour {
  public:
    TargetGroup* lookAt = nullptr;
    Camera* output = nullptr;
    CameraShake* shake = nullptr;
    float framingSize = 0.75f;
    float minFov = 25.0f;
    float maxFov = 65.0f;
    float damping = 0.3f;  // seconds to close most of the gap

    TrackedDolly* GetTrackedDolly() const;
    float fieldOfView() const { return fov_; }

    void LateUpdate() override;
    // Jumps to the aim at once (no damping), e.g. after a scene change.
    void Snap();

  private:
    void Place(float blend);
    float fov_ = 60.0f;
    bool placed_ = false;
};

}  // namespace eng
