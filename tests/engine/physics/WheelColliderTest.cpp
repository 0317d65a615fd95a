#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace eng::test {
namespace {

class WheelColliderTest : public PhysicsFixture {
  protected:
    // Created by the first Car call unless a test has set it before, as the one with the slab
    // does. Later calls reuse it.
    SceneObject* ground = nullptr;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;

    void Car(float grip = 1.0f, float x = 0.0f) {
        if (!ground) ground = Ground(Vec3(200, 1, 200));
        wheels.clear();
        SceneObject* car = world.CreateObject("Car");
        car->transform().SetPosition(Vec3(x, 1.0f, 0));
        {
            World::BuildScope scope(world);
            body = car->AddComponent<Rigidbody>();
            car->AddComponent<BoxCollider>()->size = Vec3(1.6f, 0.5f, 3.0f);
            for (Vec3 p : {Vec3(-0.8f, -0.2f, 1.1f), Vec3(0.8f, -0.2f, 1.1f),
                           Vec3(-0.8f, -0.2f, -1.1f), Vec3(0.8f, -0.2f, -1.1f)}) {
                SceneObject* w = world.CreateObject("Wheel", &car->transform());
                w->transform().SetLocalPosition(p);
                auto* wheel = w->AddComponent<WheelCollider>();
                wheel->radius = 0.35f;
                wheel->suspensionDistance = 0.25f;
                wheel->suspensionSpring = {20000.0f, 2000.0f, 0.5f};
                // Scaling value and slip by the same factor moves the peak but keeps the slope of
                // the rise, so cars of different grip respond alike to small slip.
                wheel->forwardFriction.extremumValue *= grip;
                wheel->forwardFriction.extremumSlip *= grip;
                wheels.push_back(wheel);
            }
        }
        body->SetMass(800.0f);
        body->SetCenterOfMass(Vec3(0, -0.3f, 0));
    }
};

TEST(WheelFrictionCurve, RisesToTheExtremumThenFallsToTheAsymptote) {
    // The peak is 1.0 at slip 0.4, then the curve falls to 0.5 at slip 0.8. Slip 0.6 lies halfway
    // down, at 0.75, and beyond 0.8 the value stays at 0.5. The sign of the slip does not matter.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.6f), 0.75f);
    EXPECT_FLOAT_EQ(c.Evaluate(5.0f), 0.5f);
}

// Sliding tyres: the force is the curve's value under the load, as
// WheelFrictionCurve::Evaluate gives it, bit for bit, whichever way the
// wheel slips. A still wheel has no force.
TEST(WheelCollider, ASlidingTyrePushesWithTheCurvesValueUnderItsLoad) {
    WheelCollider wheel;
    WheelContact contact;
    contact.sprungMass = 200.0f;
    contact.gravity = 9.81f;
    contact.compression = wheel.suspensionDistance * wheel.suspensionSpring.targetPosition;
    const struct {
        float slip, dt;
    } cases[] = {{5.0f, 0.02f}, {-5.0f, 0.02f}, {0.7f, 0.001f}, {-0.65f, 0.001f}, {0.0f, 0.02f}};
    for (const auto& c : cases) {
        contact.dt = c.dt;
        float spin = c.slip / wheel.radius;
        const WheelForces f = wheel.SolveContact(contact, spin);
        const WheelFrictionCurve& curve = wheel.forwardFriction;
        const float slide = f.load * curve.Evaluate(f.forwardSlip) * curve.stiffness;
        EXPECT_EQ(f.forwardForce, c.slip > 0.0f ? slide : c.slip < 0.0f ? -slide : 0.0f) << c.slip;
        EXPECT_EQ(f.sidewaysForce, -0.0f) << c.slip;
    }
}

// A car with four differently driven wheels in a world of its own, its
// wheels on the given layers. Layer 11 ignores the unused layer 12, so a
// wheel on it has a collision mask of its own while hitting the same ground.
struct LoneCar {
    World world;
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;

    explicit LoneCar(const int (&layers)[4]) {
        PhysicsWorld::Of(world).IgnoreLayerCollision(11, 12);
        SceneObject* ground = world.CreateObject("Ground");
        ground->transform().SetPosition(Vec3(0, -0.5f, 0));
        SceneObject* car = world.CreateObject("Car");
        car->transform().SetPosition(Vec3(0, 0.9f, 0));
        {
            World::BuildScope scope(world);
            Build(ground, car, layers);
        }
        body->SetMass(800.0f);
        body->SetCenterOfMass(Vec3(0, -0.3f, 0));
    }
    void Build(SceneObject* ground, SceneObject* car, const int (&layers)[4]) {
        ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
        body = car->AddComponent<Rigidbody>();
        car->AddComponent<BoxCollider>()->size = Vec3(1.6f, 0.5f, 3.0f);
        const Vec3 at[] = {Vec3(-0.8f, -0.2f, 1.1f), Vec3(0.8f, -0.2f, 1.1f),
                           Vec3(-0.8f, -0.2f, -1.1f), Vec3(0.8f, -0.2f, -1.1f)};
        for (int i = 0; i < 4; ++i) {
            SceneObject* w = world.CreateObject("Wheel", &car->transform());
            w->SetLayer(layers[i]);
            w->transform().SetLocalPosition(at[i]);
            auto* wheel = w->AddComponent<WheelCollider>();
            wheel->radius = 0.35f;
            wheel->suspensionDistance = 0.25f;
            wheel->motorTorque = 300.0f * static_cast<float>(i * i);  // the last one spins
            wheel->brakeTorque = i == 1 ? 40.0f : 0.0f;
            wheel->steerAngle = 8.0f * static_cast<float>(i) - 10.0f;
            wheels.push_back(wheel);
        }
    }
    // A push of its own on the body every step, before the wheels add
    // theirs: the wheels' forces must reach it as one sum either way.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            body->AddForce(Vec3(0.3f, 0.0f, 170.0f));
            world.Step(world.time().fixedDeltaTime);
        }
    }
};

// The wheels of a body step together, side by side; wheels on different
// collision masks step apart. Either way each wheel's results, and the
// body's motion, are the same to the bit.
TEST(WheelCollider, WheelsSteppedTogetherOrApartMoveTheCarTheSame) {
    LoneCar together({0, 0, 0, 0});
    LoneCar apart({0, 11, 0, 11});
    together.Steps(120);
    apart.Steps(120);
    const Vec3 p = together.body->transform().position();
    const Vec3 q = apart.body->transform().position();
    EXPECT_GT(glm::length(p - Vec3(0, p.y, 0)), 0.5f);  // it drove off
    EXPECT_EQ(p.x, q.x);
    EXPECT_EQ(p.y, q.y);
    EXPECT_EQ(p.z, q.z);
    const Quat r = together.body->transform().rotation(), s = apart.body->transform().rotation();
    EXPECT_EQ(r.w, s.w);
    EXPECT_EQ(r.x, s.x);
    EXPECT_EQ(r.y, s.y);
    EXPECT_EQ(r.z, s.z);
    for (std::size_t i = 0; i < together.wheels.size(); ++i) {
        WheelHit a, b;
        ASSERT_TRUE(together.wheels[i]->GetGroundHit(a));
        ASSERT_TRUE(apart.wheels[i]->GetGroundHit(b));
        EXPECT_EQ(a.force, b.force) << i;
        EXPECT_EQ(a.forwardSlip, b.forwardSlip) << i;
        EXPECT_EQ(a.sidewaysSlip, b.sidewaysSlip) << i;
        EXPECT_EQ(together.wheels[i]->rpm(), apart.wheels[i]->rpm()) << i;
    }
}

TEST_F(WheelColliderTest, CarSettlesAtTheSuspensionTargetAndIsGrounded) {
    Car();
    Steps(150);
    for (WheelCollider* w : wheels) {
        ASSERT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground");
        // Four evenly placed wheels share the weight, about 1962 N each.
        EXPECT_NEAR(hit.force, 800.0f * 9.81f / 4.0f, 60.0f);
    }
    // Attach point 0.8 up, resting at half travel: 0.8 - 0.35 - 0.125.
    EXPECT_NEAR(wheels[0]->transform().position().y - 0.35f - 0.125f, 0.0f, 0.03f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesForwardAndSteeringTurns) {
    Car();
    Steps(50);
    for (WheelCollider* w : wheels)
        w->motorTorque = 300.0f;
    Steps(100);
    EXPECT_GT(body->velocity().z, 1.5f);
    // Equal torque on both sides must not pull the car off its line.
    EXPECT_NEAR(body->transform().position().x, 0.0f, 0.05f);
    // All four wheels get the same angle while the torque stays on, so the check looks at sideways
    // travel, not at the heading.
    for (WheelCollider* w : wheels)
        w->steerAngle = 20.0f;
    Steps(100);
    EXPECT_GT(body->transform().position().x, 0.5f);  // + steers right
}

TEST_F(WheelColliderTest, MoreGripGivesMoreDriveWhenTheTorqueExceedsIt) {
    Car(0.5f, -10.0f);
    // Saved because the second Car call overwrites both fields. The cars stand 20 units apart and
    // do not meet.
    Rigidbody* slippery = body;
    std::vector<WheelCollider*> all = wheels;
    Car(1.5f, 10.0f);
    all.insert(all.end(), wheels.begin(), wheels.end());
    Steps(50);
    // Both cars get the same torque over the same steps, so the difference in distance comes from
    // their friction.
    for (WheelCollider* w : all)
        w->motorTorque = 600.0f;
    Steps(50);
    EXPECT_GT(body->transform().position().z, slippery->transform().position().z * 1.5f);
}

TEST_F(WheelColliderTest, SidewaysFrictionHoldsACarOnASlope) {
    Car();
    Steps(50);
    // On level ground the settled car gets a sideways speed of 2, which the tyres must take away
    // within a second.
    body->SetVelocity(Vec3(2, 0, 0));
    Steps(50);
    EXPECT_LT(std::abs(body->velocity().x), 0.1f);
}

TEST_F(WheelColliderTest, WheelInTheAirIsNotGrounded) {
    Car();
    body->transform().SetPosition(Vec3(0, 5, 0));
    // The wheels hang at about 4.8 and reach 0.25 + 0.35 = 0.6 down, far from the ground even
    // after two steps of falling.
    Steps(2);
    EXPECT_FALSE(wheels[0]->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheels[0]->GetGroundHit(hit));
}

TEST_F(WheelColliderTest, WheelFindsGroundThatAppearsUnderItButNotOnAnIgnoredLayer) {
    // The ground is far below; a floor comes under the car in mid-air.
    Car();
    body->SetUseGravity(false);
    body->transform().SetPosition(Vec3(0, 30, 0));
    Steps(2);
    ASSERT_FALSE(wheels[0]->isGrounded());
    physics.IgnoreLayerCollision(0, 10);
    // The wheels attach at 29.8 and reach down to 29.2. This floor's top at 29.5 is within reach
    // but on an ignored layer.
    SceneObject* ignored = Ground(Vec3(10, 1, 10), Vec3(0, 29.0f, 0));
    ignored->SetLayer(10);
    Steps(1);
    EXPECT_FALSE(wheels[0]->isGrounded());
    // Its top at 29.4 lies below the ignored floor, so the wheel has to look through that one to
    // find it.
    Ground(Vec3(10, 1, 10), Vec3(0, 28.9f, 0));
    Steps(1);
    EXPECT_TRUE(wheels[0]->isGrounded());
}

TEST_F(WheelColliderTest, AWheelFollowsAStaticBoxMovedUnderItAndAway) {
    Car();
    body->SetUseGravity(false);
    body->transform().SetPosition(Vec3(0, 30, 0));
    SceneObject* floor = Ground(Vec3(10, 1, 10), Vec3(20, 28.9f, 0));
    Steps(2);
    ASSERT_FALSE(wheels[0]->isGrounded());
    // Moved and tilted under the car: the wheels stand on its new top face.
    const Quat tilt = glm::angleAxis(glm::radians(10.0f), Vec3(0, 0, 1));
    floor->transform().SetPose(Vec3(0, 28.9f, 0), tilt);
    Steps(1);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(&hit.collider->gameObject(), floor);
        const Vec3 up = tilt * Vec3(0, 1, 0);
        EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(hit.point - Vec3(0, 28.9f, 0), up), 0.5f, 1e-3f);
    }
    floor->transform().SetPosition(Vec3(-20, 28.9f, 0));
    Steps(1);
    for (WheelCollider* w : wheels)
        EXPECT_FALSE(w->isGrounded());
}

TEST_F(WheelColliderTest, AWheelFarOutsideItsBodyFindsTheGroundUnderIt) {
    // A fifth wheel on an outrigger, beyond the reach of what lies around
    // the body's own box; only it has ground under it.
    Car();
    body->SetUseGravity(false);
    body->transform().SetPosition(Vec3(0, 30, 0));
    SceneObject* arm = world.CreateObject("Outrigger", &body->transform());
    arm->transform().SetLocalPosition(Vec3(4.0f, -0.2f, 0));
    WheelCollider* far = nullptr;
    {
        World::BuildScope scope(world);
        far = arm->AddComponent<WheelCollider>();
        far->radius = 0.35f;
        far->suspensionDistance = 0.25f;
    }
    Ground(Vec3(1, 1, 1), Vec3(4.0f, 29.1f, 0));
    Steps(1);
    EXPECT_TRUE(far->isGrounded());
    for (WheelCollider* w : wheels)
        EXPECT_FALSE(w->isGrounded());
}

TEST_F(WheelColliderTest, AWheelMovedOnItsBodyRaysFromItsNewPlace) {
    Car();
    Steps(100);
    const Vec3 before = wheels[0]->wheelCenter();
    Transform& w = wheels[0]->transform();
    // Moves the wheel relative to the car, while the body itself is not touched.
    w.SetLocalPosition(w.localPosition() + Vec3(-0.3f, 0.0f, 0.0f));
    Steps(1);
    const Vec3 moved = wheels[0]->wheelCenter();
    EXPECT_NEAR(moved.x - before.x, -0.3f, 0.01f);
    EXPECT_NEAR(moved.z, before.z, 0.01f);
    // The body's own moves carry the wheel along as before.
    body->transform().SetPosition(body->transform().position() + Vec3(0, 0, 2.0f));
    Steps(1);
    EXPECT_NEAR(wheels[0]->wheelCenter().z - moved.z, 2.0f, 0.02f);
}

TEST_F(WheelColliderTest, WheelsStandOnAnotherBodyAndPushItBack) {
    // A heavy slab floating without gravity, the car resting on it: the
    // wheels find the slab's box in its body and their load pushes the slab
    // down.
    Rigidbody* slab = Box(Vec3(0, 0.25f, 0), 4000.0f, Vec3(6, 0.5f, 6), "Slab");
    slab->SetUseGravity(false);
    // Set before Car, so that it does not build the usual ground.
    ground = &slab->gameObject();
    Car();
    // Attach points 0.2 below the body, resting at half travel above 0.5.
    body->transform().SetPosition(Vec3(0, 0.5f + 0.35f + 0.125f + 0.2f, 0));
    Steps(3);
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Slab");
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    }
    // The car's weight of about 7850 N on 4000 kg accelerates the slab by nearly 2 per second
    // squared, or roughly 0.12 after three steps.
    EXPECT_LT(slab->velocity().y, -0.05f);
}

}  // namespace
}  // namespace eng::test
