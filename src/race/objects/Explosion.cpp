#include "race/objects/Explosion.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "race/objects/Car.h"

namespace runmat {

namespace {
std::function<bool(char)>& Query() {
    static std::function<bool(char)> query;
    return query;
}
}  // namespace

void Explosion::SetKeyDownQuery(std::function<bool(char)> query) {
    Query() = std::move(query);
}

bool Explosion::KeyDown(char key) {
    return Query() && Query()(key);
}

void Explosion::Update() {
    if (KeyDown('e')) Explode();
}

void Explosion::Explode() {
    const eng::Vec3 at = transform().position();
    auto hits =
        eng::PhysicsWorld::Of(world()).SphereCastAll(at, radius, transform().forward(), 0.0f);
    for (const eng::RaycastHit& hit : hits) {
        Car* car = hit.collider->gameObject().GetComponentInParent<Car>();
        if (!car || !car->rigidBody) continue;
        car->rigidBody->AddExplosionForce(force, at, radius);
    }
}

}  // namespace runmat
