/*
 * Checks the ray, sphere and box queries of the physics world and the bounds of a single collider.
 * No test here calls Steps, so a collider has to be visible to queries as soon as it is built.
 * Expected distances follow from the box positions less half their size, and for spheres also less
 * the radius.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"

namespace eng::test {
namespace {

using PhysicsQueriesTest = PhysicsFixture;

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestColliderAndRaycastAllFindsEvery) {
    Rigidbody* a = Box(Vec3(0, 0, 5));
    Rigidbody* b = Box(Vec3(0, 0, 10));
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.rigidbody(), a);
    // The box is centred at z = 5 and reaches 0.5 towards the origin, so its near face is at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    auto all = physics.RaycastAll(Vec3(0), Vec3(0, 0, 1));
    ASSERT_EQ(all.size(), 2u);
    // The farther box comes second, so results are expected in order of distance.
    EXPECT_EQ(all[1].rigidbody(), b);
    // The limit of 4 ends the ray before the face at 4.5.
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 4.0f));
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(0, 0, -1), hit));
}

TEST_F(PhysicsQueriesTest, TriggersAreSkippedUnlessAskedFor) {
    TriggerBox(Vec3(0, 0, 5), Vec3(1.0f));
    RaycastHit hit;
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    // Distance and mask are spelled out only to reach the last argument, which includes triggers.
    EXPECT_TRUE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, PhysicsWorld::kInfinity,
                                PhysicsWorld::kAllLayers, true));
}

TEST_F(PhysicsQueriesTest, LayerMaskFiltersHits) {
    world.layers().SetName(9, "Cars");
    Rigidbody* a = Box(Vec3(0, 0, 5));
    a->SetUseGravity(false);
    a->gameObject().SetLayer(9);
    RaycastHit hit;
    // The mask has one bit per layer; this one selects layer 0, while the box is on 9.
    EXPECT_FALSE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, 1u << 0));
    EXPECT_TRUE(physics.Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, 1u << 9));
}

TEST_F(PhysicsQueriesTest, SphereCastOfLengthZeroReportsOverlapsAndASweepFindsWhatItPasses) {
    Rigidbody* a = Box(Vec3(0.8f, 0, 0));
    Rigidbody* b = Box(Vec3(0, 0, 6));
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    // The first box spans x from 0.3 to 1.3 and the sphere reaches 0.5, so they overlap before any
    // movement.
    auto overlap = physics.SphereCastAll(Vec3(0), 0.5f, Vec3(0, 0, 1), 0.0f);
    ASSERT_EQ(overlap.size(), 1u);
    EXPECT_EQ(overlap[0].rigidbody(), a);
    EXPECT_FLOAT_EQ(overlap[0].distance, 0.0f);
    auto swept = physics.SphereCastAll(Vec3(0), 0.5f, Vec3(0, 0, 1), 10.0f);
    ASSERT_EQ(swept.size(), 2u);
    EXPECT_EQ(swept[1].rigidbody(), b);
    // The box's face is at 5.5, and the sphere touches it when its centre is 0.5 short of that.
    EXPECT_NEAR(swept[1].distance, 5.0f, 0.05f);
}

TEST_F(PhysicsQueriesTest, OverlapSphereAndBoxFindTouchingColliders) {
    Ground();
    Rigidbody* a = Box(Vec3(3, 2, 0));
    a->SetUseGravity(false);
    EXPECT_EQ(physics.OverlapSphere(Vec3(3, 2, 0), 0.1f).size(), 1u);
    // The sphere reaches from -0.1 to 1.1, below the ground's top at 0 but short of the box, which
    // starts at 1.5.
    EXPECT_EQ(physics.OverlapSphere(Vec3(3, 0.5f, 0), 0.6f).size(), 1u);  // the ground only
    // The second argument holds half extents: y runs from -0.2 to 1.8 and meets both. Read as full
    // sizes it would run from 0.3 to 1.3 and meet neither. The quaternion is the identity, with w
    // first.
    EXPECT_EQ(physics.OverlapBox(Vec3(3, 0.8f, 0), Vec3(0.5f, 1.0f, 0.5f), Quat(1, 0, 0, 0)).size(),
              2u);
    EXPECT_TRUE(physics.OverlapSphere(Vec3(30, 30, 30), 1.0f).empty());
}

TEST_F(PhysicsQueriesTest, ColliderBoundsFollowScaleAndPose) {
    SceneObject* o = world.CreateObject("Scaled");
    o->transform().SetPosition(Vec3(1, 2, 3));
    o->transform().SetLocalScale(Vec3(2, 1, 1));
    auto* box = o->AddComponent<BoxCollider>();
    box->size = Vec3(1, 2, 4);
    // The size was changed outside a build scope, so the collider is told before its bounds are
    // read.
    box->MarkShapeChanged();
    Bounds b = box->bounds();
    // Extents are half sizes after scaling: 1 * 2 / 2 = 1 along x.
    EXPECT_NEAR(b.extents().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents().y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.center().z, 3.0f, 1e-4f);
}

}  // namespace
}  // namespace eng::test
