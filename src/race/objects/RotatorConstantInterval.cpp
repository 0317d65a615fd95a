/*
 * Counts a timer down each frame and, when it runs out, turns the transform to the pending step
 * and advances the index modulo the step count. OnEnable can choose the starting step; it and
 * Update share rotationIntervalNumber, the step to show next. Awake has to run first, because
 * SetRotation does nothing without thisTransform.
 */
#include "race/objects/RotatorConstantInterval.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace runmat {

int RotatorConstantInterval::GetNumRotationSteps() const {
    if (!(rotationIntervalDegrees > 0.0f) || rotationIntervalDegrees > 360.0f) return 1;
    // An interval of 90 gives 4 steps. An interval of 100 gives 3, at 0, 100 and 200 degrees, and
    // the wrap back to 0 covers the remaining 160.
    return std::max(1, static_cast<int>(std::floor(360.0f / rotationIntervalDegrees)));
}

void RotatorConstantInterval::SetRotation(int step) {
    if (thisTransform)
        thisTransform->SetEulerAngles(axis * -(rotationIntervalDegrees * static_cast<float>(step)));
}

void RotatorConstantInterval::Awake() {
    thisTransform = &transform();
    if (!(rotationIntervalDegrees > 0.0f) || rotationIntervalDegrees > 360.0f)
        eng::Log::Error("RotatorConstantInterval on '" + gameObject().name() +
                        "' needs rotationIntervalDegrees in (0, 360]");
}

void RotatorConstantInterval::OnEnable() {
    if (!randomizeOnEnable) return;
    const int steps = GetNumRotationSteps();
    // [0, steps - 1): the last step is drawn only when it is the only one.
    const int k = eng::Random::Range(0, steps - 1);
    SetRotation(k);
    rotationIntervalNumber = (k + 1) % steps;
}

void RotatorConstantInterval::Update() {
    timer -= world().time().deltaTime;
    if (timer > 0.0f) return;
    SetRotation(rotationIntervalNumber);
    timer = timeBetweenRotation;
    rotationIntervalNumber = (rotationIntervalNumber + 1) % GetNumRotationSteps();
}

}  // namespace runmat
