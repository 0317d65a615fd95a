/*
 * Puts bodies through gravity, forces, drag and changes of state, then reads pose and velocity
 * back from the Rigidbody and its transform. A fixed step is 0.02 s, so 50 steps make one second.
 * Forces are added between steps and show in the velocity after the next one. The tolerances leave
 * room for integrating in steps, which deviates slightly from the closed formulas.
 */
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"

namespace eng::test {
namespace {

using RigidbodyTest = PhysicsFixture;

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsPoseBack) {
    Rigidbody* rb = Box(Vec3(0, 10, 0));
    Steps(50);  // one second
    // Free fall for one second covers about 4.9 units; the tolerance absorbs the error of stepwise
    // integration.
    EXPECT_NEAR(rb->transform().position().y, 10.0f - 0.5f * 9.81f, 0.3f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.2f);
}

TEST_F(RigidbodyTest, RestsOnStaticGround) {
    Ground();
    Rigidbody* rb = Box(Vec3(0, 2, 0));
    Steps(150);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // dv after one step for 10 units on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    // Force and Impulse divide by the mass, the other two do not; Force and Acceleration scale
    // with the step. Ten units thus give 0.1, 0.2, 5 and 10 in table order.
    for (const Case& c : cases) {
        Rigidbody* rb = Box(Vec3(0, 5, 0), 2.0f);
        rb->SetUseGravity(false);
        Steps(1);
        rb->AddForce(Vec3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << static_cast<int>(c.mode);
        // Removed at once, because the next case places its box at the same spot and the two would
        // collide.
        world.DestroyImmediate(&rb->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueImpulseSpinsAndVelocityChangeIsShapeIndependent) {
    Rigidbody* rb = Box(Vec3(0, 5, 0), 3.0f, Vec3(1, 2, 3));
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0.0f);
    Steps(1);
    // As an impulse, the same value would be divided by the inertia about Y, 3 / 12 * (1 + 9) =
    // 2.5, and give 0.8 instead of 2.
    rb->AddTorque(Vec3(0, 2, 0), ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    Ground();
    Rigidbody* rb = Box(Vec3(0, 3, 0));
    rb->SetKinematic(true);
    rb->AddForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
    Steps(20);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 3.0f);
    rb->transform().SetPosition(Vec3(5, 3, 0));
    RaycastHit hit;
    // No step has run since the transform moved, so the query itself must see the new position.
    ASSERT_TRUE(physics.Raycast(Vec3(5, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    rb->SetKinematic(false);
    // Besides landing, this shows that the earlier force was dropped and not stored: an upward
    // speed of 100 would leave the body far above the ground.
    Steps(100);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, DestroyedBodyLeavesThePhysicsWorldAtOnce) {
    Rigidbody* rb = Box(Vec3(0, 0, 0));
    rb->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    world.Destroy(&rb->gameObject());
    // The body must be gone from queries before the next step.
    EXPECT_FALSE(physics.Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    Steps(1);
    EXPECT_TRUE(physics.bodies().empty());
}

TEST_F(RigidbodyTest, CenterOfMassDefaultsToTheColliderCentreAndCanBeMoved) {
    Rigidbody* rb = Box(Vec3(0, 5, 0));
    Steps(1);
    EXPECT_NEAR(glm::length(rb->centerOfMass()), 0.0f, 1e-5f);
    rb->SetCenterOfMass(Vec3(0, -0.4f, 0));
    EXPECT_NEAR(rb->worldCenterOfMass().y, rb->transform().position().y - 0.4f, 1e-4f);
    // A body with a low centre of mass rights itself when tipped.
    Ground();
    // The centre of mass is now only 0.1 above the bottom face. Tipped by 30 degrees, the lowest
    // corner is about 0.68 below the centre, so the box starts clear of the ground.
    rb->transform().SetPosition(Vec3(0, 1.2f, 0));
    rb->transform().SetRotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 0, 1)));
    Steps(200);
    // The vertical part of the body's up axis exceeds 0.99 when the remaining tilt is below about
    // 8 degrees.
    EXPECT_GT((rb->transform().rotation() * Vec3(0, 1, 0)).y, 0.99f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody* near = Box(Vec3(2, 0, 0));
    Rigidbody* far = Box(Vec3(-6, 0, 0));
    near->SetUseGravity(false);
    far->SetUseGravity(false);
    Steps(1);
    near->AddExplosionForce(10.0f, Vec3(0, 0, 0), 5.0f, 0.0f, ForceMode::Impulse);
    far->AddExplosionForce(10.0f, Vec3(0, 0, 0), 5.0f, 0.0f, ForceMode::Impulse);
    Steps(1);
    // At distance 2 of a radius of 5 the 1 kg body gets part of the impulse, so its speed stays
    // under 10. The other, at 6, is out of range.
    EXPECT_GT(near->velocity().x, 0.0f);
    EXPECT_LT(near->velocity().x, 10.0f);
    EXPECT_FLOAT_EQ(far->velocity().x, 0.0f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyDown) {
    Rigidbody* rb = Box(Vec3(0, 5, 0));
    rb->SetUseGravity(false);
    rb->SetDrag(1.0f);
    Steps(1);
    rb->SetVelocity(Vec3(10, 0, 0));
    Steps(50);
    // A drag of 1 removes 2 percent per 0.02 s step, so after 50 steps about 3.6 of the 10 remain.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.05f);
}

}  // namespace
}  // namespace eng::test
