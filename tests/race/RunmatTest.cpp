/*
 * Checks a moving belt on a small physics world: how it pushes the bodies registered with it,
 * scrolls its texture, maps a position to a ratio along its bounds box, and speeds up along a
 * curve until it raises an event. The fixture wires a belt, a trigger box and a front push
 * together and hands the belt to the static RaceContext, which teardown resets so that no later
 * test sees a dead belt. Tests set the belt's fields directly, advance time with World::Step and
 * read the results back from the bodies and the belt. The last test needs no belt and follows
 * which rows of a spawn column are taken.
 */
#include "race/belt/Runmat.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/belt/TriggerEvents.h"
#include "race/belt/TriggerPush.h"
#include "race/context/RaceContext.h"

namespace runmat {
namespace {

class RunmatTest : public ::testing::Test {
  protected:
    eng::World world;
    Runmat* runmat = nullptr;
    TriggerPush* push = nullptr;

    void SetUp() override {
        // The push and scroll tests step by the same 0.02 s, and their expected values count one
        // push for each such step.
        world.SetFixedFrameTime(0.02);
        eng::SceneObject* belt = world.CreateObject("Runmat");
        eng::SceneObject* bounds = world.CreateObject("Bounds");
        eng::SceneObject* front = world.CreateObject("Front");
        eng::World::BuildScope scope(world);
        auto* box = bounds->AddComponent<eng::BoxCollider>();
        // Centred on the origin, so the belt runs from z = -10 to z = 10; the position ratio cases
        // depend on this.
        box->size = {10, 4, 20};
        box->isTrigger = true;
        push = front->AddComponent<TriggerPush>();
        runmat = belt->AddComponent<Runmat>();
        runmat->boundsCollider = box;
        runmat->frontTriggerPush = push;
        runmat->force = {0, 0, -1};
        runmat->forceMode = eng::ForceMode::VelocityChange;
        RaceContext::SetRunmat(runmat);
    }
    void TearDown() override { RaceContext::Reset(); }

    eng::Rigidbody* Body(eng::Vec3 at) {
        eng::SceneObject* o = world.CreateObject("Body");
        o->transform().SetPosition(at);
        eng::World::BuildScope scope(world);
        auto* rb = o->AddComponent<eng::Rigidbody>();
        // Without gravity, a change in velocity can only come from the belt.
        rb->SetUseGravity(false);
        o->AddComponent<eng::BoxCollider>();
        return rb;
    }
    // The curve's time runs from 0 to 1 and the duration stretches it, so Linear(40, 2) reaches a
    // multiplier of 1 after 20 s.
    void Linear(float duration, float to) {
        auto s = std::make_shared<RunmatSettings>();
        s->speedIncreaseCurve = eng::Curve::Linear(0, 0, 1, to);
        s->duration = duration;
        runmat->settings = s;
    }
};

// Exactly 1 or -1 is kept rather than wrapped to 0. Beyond that the whole part is dropped and the
// sign stays, so 3.5 gives 0.5.
TEST(RunmatFixOffset, KeepsValuesWithinOneAndWrapsLargerOnes) {
    struct Case {
        float in, out;
    } cases[] = {{-1.0f, -1.0f}, {0.5f, 0.5f},     {1.0f, 1.0f},
                 {1.25f, 0.25f}, {-1.25f, -0.25f}, {3.5f, 0.5f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Runmat::FixOffset(c.in), c.out, 1e-6f) << c.in;
}

TEST_F(RunmatTest, PushesBodiesInItsListOncePerStepAndDropsDestroyedOnes) {
    eng::Rigidbody* a = Body({0, 0, 0});
    runmat->AddRigidbody(a);
    runmat->AddRigidbody(a);
    EXPECT_EQ(runmat->toApplyForceTo.size(), 1u);
    runmat->forceMultiplier = 2.0f;
    world.Step(0.02);
    // Force -1 times multiplier 2 times 0.02 s gives -0.04; a body listed twice would get -0.08.
    EXPECT_NEAR(a->velocity().z, -2.0f * 0.02f, 1e-5f);
    runmat->RemoveRigidbody(Body({3, 0, 0}));
    EXPECT_EQ(runmat->toApplyForceTo.size(), 1u);
    // Nobody removes this body by hand: the belt's own steps have to drop the dead entry.
    world.Destroy(&a->gameObject());
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_TRUE(runmat->toApplyForceTo.empty());
}

TEST_F(RunmatTest, AtMultiplierZeroNothingMovesScrollsOrPushes) {
    {
        eng::World::BuildScope scope(world);
        runmat->meshRenderer = runmat->gameObject().AddComponent<eng::MeshRenderer>();
    }
    runmat->materialScroll = {0.0f, 0.5f};
    // Held by reference, so the checks below read the offset as it is after each step.
    const eng::Vec2& offset = runmat->meshRenderer->material().mainTextureOffset;
    eng::Rigidbody* a = Body({0, 0, 0});
    runmat->AddRigidbody(a);
    runmat->forceMultiplier = 0.0f;
    world.Step(0.02);
    EXPECT_FLOAT_EQ(a->velocity().z, 0.0f);
    EXPECT_EQ(offset, eng::Vec2(0.0f));
    EXPECT_FLOAT_EQ(push->multiplier, 0.0f);

    runmat->forceMultiplier = 0.5f;
    world.Step(0.02);
    EXPECT_LT(a->velocity().z, 0.0f);
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
    // Step time times multiplier times scroll speed: 0.02 * 0.5 * 0.5 = 0.005.
    EXPECT_FLOAT_EQ(offset.y, 0.02f * 0.5f * 0.5f);
    // The front push does not scale with the belt: it is 0 at a standstill and already 1 at half
    // speed.
    EXPECT_FLOAT_EQ(push->multiplier, 1.0f);
}

TEST_F(RunmatTest, BoundsAndPositionRatioComeFromTheBoundsBox) {
    world.Step(0.02);
    eng::SceneObject* o = world.CreateObject("Probe");
    // The ratio is (z + 10) / 20 clamped to 0..1, so z = 15 gives 1.25 and is cut to 1. Both ends
    // of the box count as inside.
    struct Case {
        float z, ratio;
        bool inside;
    } cases[] = {{-10, 0, true}, {0, 0.5f, true}, {10, 1, true}, {-12, 0, false}, {15, 1, false}};
    for (const Case& c : cases) {
        o->transform().SetPosition({0, 0, c.z});
        EXPECT_FLOAT_EQ(runmat->GetPositionRatio(o->transform()), c.ratio) << c.z;
        EXPECT_EQ(runmat->IsInRunmatBounds(o->transform()), c.inside) << c.z;
    }
}

TEST_F(RunmatTest, SpeedUpFollowsTheCurveAndRaisesTheTimerEndOnce) {
    Linear(40.0f, 2.0f);
    int ended = 0;
    runmat->onRaceTimerEnd.Add([&] { ++ended; });
    world.Step(1.0 / 60.0);
    runmat->IncreaseSpeed();
    for (int i = 0; i < 20 * 60; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_NEAR(runmat->forceMultiplier, 1.0f, 0.01f);
    EXPECT_NEAR(runmat->SpeedRatio(), 0.5f, 0.01f);
    // The two extra steps carry the timer past 40 s even if the summed frame times fall slightly
    // short.
    for (int i = 0; i < 20 * 60 + 2; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(runmat->forceMultiplier, 2.0f, 0.01f);
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_EQ(ended, 1);
}

TEST_F(RunmatTest, StoppingTheSpeedUpKeepsTheMultiplierAndNeverRaisesTheEvent) {
    Linear(2.0f, 2.0f);
    int ended = 0;
    runmat->onRaceTimerEnd.Add([&] { ++ended; });
    runmat->IncreaseSpeed();
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60.0);
    runmat->StopSpeedIncrease();
    const float kept = runmat->forceMultiplier;
    // Stopped after 1 s of 2; these two seconds run well past the moment the event would have
    // come.
    for (int i = 0; i < 120; ++i)
        world.Step(1.0 / 60.0);
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(runmat->forceMultiplier, kept);
    EXPECT_FALSE(runmat->increaseSpeedRoutine);
}

TEST_F(RunmatTest, WithoutSettingsTheMultiplierIsOneAndMaxSpeedIsUnknown) {
    EXPECT_FLOAT_EQ(runmat->GetMultiplier(), 1.0f);
    EXPECT_THROW(runmat->MaxSpeed(), std::logic_error);
    EXPECT_EQ(runmat->GetRandomTrigger(), nullptr);
}

TEST(CarSpawnColumn, TracksTheLowestFreeRow) {
    eng::World world;
    eng::SceneObject* o = world.CreateObject("Column");
    CarSpawnColumn* column = nullptr;
    {
        eng::World::BuildScope scope(world);
        column = o->AddComponent<CarSpawnColumn>();
        for (int i = 0; i < 3; ++i)
            column->rows.push_back(&world.CreateObject("Row", &o->transform())->transform());
    }
    EXPECT_TRUE(column->AnyFree());
    EXPECT_EQ(column->FreeRow(), 0);
    // Asking for a row's transform also occupies the row, which is why the lowest free one moves
    // from 0 to 1.
    EXPECT_EQ(column->GetRowTransform(0), column->rows[0]);
    EXPECT_EQ(column->FreeRow(), 1);
    column->SetRowOccupied(2);
    EXPECT_EQ(column->FreeRow(), 1);
    column->SetRowOccupied(1);
    EXPECT_FALSE(column->AnyFree());
    // A full column answers with its row count, one past the last index, so the result is no valid
    // row unless AnyFree() holds.
    EXPECT_EQ(column->FreeRow(), 3);
    EXPECT_EQ(column->GetRowTransform(7), nullptr);
    column->ClearRowOccupation();
    EXPECT_TRUE(column->AnyFree());
    EXPECT_FALSE(column->IsRowOccupied(0));
    EXPECT_EQ(column->MaxRows(), 3);
}

}  // namespace
}  // namespace runmat
