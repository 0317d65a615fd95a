/*
 * Polls the key each frame and, on the frame it goes down, asks the physics world for colliders
 * around the object and pushes the car bodies they belong to.
 */
#include "race/objects/Explosion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "race/objects/Car.h"

namespace runmat {

void Explosion::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::E)) Explode();
}

void Explosion::Explode() {
    const eng::Vec3 at = transform().position();
    // The sweep length is 0, so the cast works as an overlap test on the spot; forward only fills
    // the direction argument.
    auto hits =
        eng::PhysicsWorld::Of(world()).SphereCastAll(at, radius, transform().forward(), 0.0f);
    for (const eng::RaycastHit& hit : hits) {
        Car* car = hit.collider->gameObject().GetComponentInParent<Car>();
        if (!car || !car->rigidBody) continue;
        car->rigidBody->AddExplosionForce(force, at, radius);
    }
}

}  // namespace runmat
