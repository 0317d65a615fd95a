#pragma once
// Swings its transform about a local axis around the rotation it had when
// it woke: angle = amplitude * sin(2 pi * frequency * time + phase), from
// the world's game time every Update. Content uses it to drive bones.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class RotationOscillator : public Behaviour {
  public:
    Vec3 axis{0.0f, 1.0f, 0.0f};
    float amplitudeDegrees = 20.0f;
    float frequency = 0.5f;  // swings per second
    float phaseRadians = 0.0f;

    void Awake() override;
    void Update() override;

  private:
    Quat rest_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace eng
