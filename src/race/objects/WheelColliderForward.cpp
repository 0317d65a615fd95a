/*
 * Feeds the belt's force list from one wheel's ground contact, using the references that Awake
 * resolves once.
 */
#include "race/objects/WheelColliderForward.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"

namespace runmat {

void WheelColliderForward::Awake() {
    if (!wheelCollider) wheelCollider = GetComponent<eng::WheelCollider>();
    if (!rigidbody) rigidbody = GetComponentInParent<eng::Rigidbody>();
}

void WheelColliderForward::FixedUpdate() {
    Runmat* runmat = RaceContext::runmat();
    if (!runmat || !wheelCollider || !rigidbody) return;
    // The contact in hit is read only after this succeeds; a wheel in the air takes the whole body
    // off the list.
    if (!wheelCollider->GetGroundHit(hit)) {
        runmat->RemoveRigidbody(rigidbody);
        return;
    }
    if (hit.collider && &hit.collider->gameObject() == &runmat->gameObject())
        runmat->AddRigidbody(rigidbody);
}

}  // namespace runmat
