/*
 * Moves a body once per physics step: the reset test comes first, then either a force or a direct
 * move. The multiplier grows last, so its new value counts from the next step.
 */
#include "race/objects/Move.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace runmat {

bool Move::ResetTest() {
    const int a = static_cast<int>(axis);
    const float v = rigidBody->position()[a];
    lastDiff = eng::Vec3(0.0f);
    // With the trigger at -50 and the body at -50.3 this is -0.3, so a reset position of 100 puts
    // the body at 99.7.
    lastDiff[a] = v - resetPositionTrigger;
    return bigger ? v > resetPositionTrigger : v < resetPositionTrigger;
}

void Move::FixedUpdate() {
    if (!rigidBody) return;
    const float dt = world().time().fixedDeltaTime;
    if (resetPosition && ResetTest()) {
        rigidBody->MovePosition(resetPositionPosition + lastDiff);
        rigidBody->SetVelocity(eng::Vec3(0.0f));
    } else if (physics) {
        rigidBody->AddForce(force * multiplier * dt, eng::ForceMode::Force);
    } else {
        rigidBody->MovePosition(rigidBody->position() + force * multiplier * dt);
    }
    multiplier = std::clamp(multiplier + multiplierIncreasePerSec * dt, 0.0f, maxMultiplier);
}

}  // namespace runmat
