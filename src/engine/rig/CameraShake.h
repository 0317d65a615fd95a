#pragma once
// A small, brief shake for a camera driver's output: AddTrauma raises a
// trauma level in 0..1 that falls back to 0 at `recovery` per second of
// world time; Perturb moves and turns a pose by trauma squared times smooth
// noise drawn from `seed`, so the same hits at the same world times shake
// the same way. The driver (VirtualCamera) calls Perturb on the pose it
// shows, never on the one it keeps, so the shake leaves its aim alone.
// Disabled, it adds nothing and takes no trauma: the switch for views that
// must stay still (a replay, a setting).

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class CameraShake : public Behaviour {
  public:
    float maxOffset = 0.2f;   // metres, across the view, at full trauma
    float maxAngle = 1.0f;    // degrees of pitch, yaw and roll at full trauma
    float frequency = 16.0f;  // noise samples per second
    float recovery = 1.5f;    // trauma lost per second
    std::uint32_t seed = 1;

    // Raises the trauma to at least `amount` (clamped to 0..1): hits that
    // come together shake as hard as the biggest, not as their sum.
    void AddTrauma(float amount);
    float trauma() const { return trauma_; }
    // Moves the pose by the shake of the world's current time.
    void Perturb(Vec3& position, Quat& rotation) const;

    void Update() override;
    void OnDisable() override;

  private:
    float Noise(int channel, double time) const;

    float trauma_ = 0.0f;
};

}  // namespace eng
