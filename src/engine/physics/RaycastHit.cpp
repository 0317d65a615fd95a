/*
 * Resolves a hit's or a contact's collider to its body, transform or object. A hit without a
 * collider gives null, while the Collision accessors return references and so need one.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace eng {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

SceneObject& Collision::gameObject() const {
    return collider->gameObject();
}

Transform& Collision::transform() const {
    return collider->transform();
}

}  // namespace eng
