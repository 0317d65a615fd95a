/*
 * Checks how the strength of a collision turns into camera trauma. The fixture places a race
 * object, a camera carrying the shake and the hit listener, and a wall collider. Hit raises the
 * object's collision event by hand, so no physics contact is needed and the impulse is exact. The
 * tests then read the trauma straight after the call, with no frame in between.
 */
#include "race/cameras/CameraHitShake.h"

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/rig/CameraShake.h"
#include "race/RaceFixture.h"
#include "race/objects/ColliderEvents.h"
#include "race/objects/RunmatObject.h"

namespace runmat {
namespace {

class CameraHitShakeTest : public racetest::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        object = Racer<RunmatObject>("Crate", {0, 0, 0});
        eng::SceneObject* cam = world.CreateObject("Cam");
        eng::SceneObject* wall = world.CreateObject("Wall");
        {
            eng::World::BuildScope scope(world);
            shake = cam->AddComponent<eng::CameraShake>();
            hits = cam->AddComponent<CameraHitShake>();
            // The listener gets its shake inside the build scope, before the world takes its first
            // step.
            hits->shake = shake;
            wallCollider = wall->AddComponent<eng::BoxCollider>();
        }
        world.Step(kFrame);
    }
    // A hit of the object as the physics would report it.
    void Hit(float impulse) {
        eng::Collision collision;
        collision.collider = wallCollider;
        collision.impulse = impulse;
        object->GetComponent<ColliderEvents>()->CollisionEnterEvent.Raise(collision);
    }

    RunmatObject* object = nullptr;
    eng::CameraShake* shake = nullptr;
    CameraHitShake* hits = nullptr;
    eng::BoxCollider* wallCollider = nullptr;
};

// Trauma is zero below minImpulse, starts at minTrauma on reaching it, rises linearly and stays at
// 1 from fullImpulse on. Halfway between the impulses it is the mean of minTrauma and 1: a
// minTrauma of 0.2 would give 0.6.
TEST_F(CameraHitShakeTest, OnlyBigHitsShakeAndBiggerOnesHarder) {
    const struct {
        float impulse;
        float trauma;
    } cases[] = {
        {0.0f, 0.0f},
        {hits->minImpulse * 0.99f, 0.0f},
        {hits->minImpulse, hits->minTrauma},
        {(hits->minImpulse + hits->fullImpulse) * 0.5f, (hits->minTrauma + 1.0f) * 0.5f},
        {hits->fullImpulse, 1.0f},
        {hits->fullImpulse * 3.0f, 1.0f},
    };
    for (const auto& c : cases) {
        // Switching the shake off and on keeps the trauma of one case out of the next.
        shake->SetEnabled(false);  // back to no trauma
        shake->SetEnabled(true);
        Hit(c.impulse);
        EXPECT_NEAR(shake->trauma(), c.trauma, 1e-5f) << "impulse " << c.impulse;
    }
}

TEST_F(CameraHitShakeTest, AHitOffTheBeltOrWithTheShakeOffShakesNothing) {
    object->transform().SetPosition({0, -30, 0});  // a fallen car landing in the hall
    Hit(hits->fullImpulse);
    EXPECT_EQ(shake->trauma(), 0.0f);
    // Back on the belt, the object would shake the camera again, so the second half depends on the
    // disabled shake alone.
    object->transform().SetPosition({0, 0, 0});
    shake->SetEnabled(false);
    Hit(hits->fullImpulse);
    EXPECT_EQ(shake->trauma(), 0.0f);
}

}  // namespace
}  // namespace runmat
