#pragma once
// A stepped rotator: every timeBetweenRotation seconds it sets its rotation
// to the next multiple of rotationIntervalDegrees about `axis` (negative
// turn), starting from a random step when enabled with randomizeOnEnable.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace runmat {

class RotatorConstantInterval : public eng::Behaviour {
  public:
    eng::Transform* thisTransform = nullptr;
    eng::Vec3 axis{0.0f, 0.0f, 1.0f};
    float timeBetweenRotation = 1.0f;
    float rotationIntervalDegrees = 90.0f;
    bool randomizeOnEnable = true;
    float timer = 0.0f;
    int rotationIntervalNumber = 0;

    // floor(360 / rotationIntervalDegrees); 1 for an interval out of (0, 360].
    int GetNumRotationSteps() const;
    void SetRotation(int step);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace runmat
