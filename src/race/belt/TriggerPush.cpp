/*
 * Pushes bodies on entry and during their stay; colliders without a rigidbody are ignored.
 */
#include "race/belt/TriggerPush.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace runmat {

void TriggerPush::OnTriggerEnter(eng::Collider& other) {
    if (eng::Rigidbody* rb = other.attachedRigidbody())
        rb->AddForce(pushForce * multiplier, eng::ForceMode::VelocityChange);
}

void TriggerPush::OnTriggerStay(eng::Collider& other) {
    // Scaled by the step length: at 0.02 seconds, 50 steps add one full pushForce * multiplier.
    if (eng::Rigidbody* rb = other.attachedRigidbody())
        rb->AddForce(pushForce * multiplier * world().time().fixedDeltaTime,
                     eng::ForceMode::VelocityChange);
}

}  // namespace runmat
