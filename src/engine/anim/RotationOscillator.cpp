/*
 * Swings the object about an axis as a sine of world time, around the local rotation stored in
 * Awake.
 */
#include "engine/anim/RotationOscillator.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

namespace eng {

void RotationOscillator::Awake() {
    rest_ = transform().localRotation();
}

void RotationOscillator::Update() {
    const float length = glm::length(axis);
    if (length <= 0.0f) return;
    const double t = world().time().time;
    const float angle =
        amplitudeDegrees *
        static_cast<float>(std::sin(2.0 * Mathf::PI * frequency * t + phaseRadians));
    // Starting from rest_ each frame keeps rounding from building up; dividing by length gives the
    // unit axis angleAxis needs.
    transform().SetLocalRotation(rest_ * glm::angleAxis(glm::radians(angle), axis / length));
}

}  // namespace eng
