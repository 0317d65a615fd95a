/*
 * Adds a self-push and a visual spin to the base behaviour. FixedUpdate replaces the base one and
 * so calls ApplyOffCenterForce itself, while Start and Update run the base version first.
 */
#include "race/objects/RoundRunmatObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "race/belt/Runmat.h"

namespace runmat {

void RoundRunmatObject::Start() {
    RunmatObject::Start();
    gameObject().SetName(displayName);
}

void RoundRunmatObject::FixedUpdate() {
    ApplyOffCenterForce();
    // VelocityChange ignores mass, so force acts as an acceleration: 5 adds 5 units of speed per
    // second.
    if (canMove && rigidBody)
        rigidBody->AddForce(force * world().time().fixedDeltaTime, eng::ForceMode::VelocityChange);
}

void RoundRunmatObject::Update() {
    RunmatObject::Update();
    if (updateRotation && childToRotate && runmat && runmat->forceMultiplier > 0.0f)
        childToRotate->Rotate(rotateVector * runmat->forceMultiplier);
}

}  // namespace runmat
