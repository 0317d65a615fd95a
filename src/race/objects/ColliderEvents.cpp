/*
 * Forwards each collision to its subscribers, skipping the raise when nobody listens, and drops
 * them on destruction.
 */
#include "race/objects/ColliderEvents.h"

namespace runmat {

void ColliderEvents::OnCollisionEnter(const eng::Collision& collision) {
    if (!CollisionEnterEvent.empty()) CollisionEnterEvent.Raise(collision);
}

void ColliderEvents::OnDestroy() {
    CollisionEnterEvent.Clear();
}

}  // namespace runmat
