/*
 * Checks how the race cameras weigh their targets and when the dolly moves along its track. SetUp
 * builds a belt with a trigger box, a target group with its updater, and a two-waypoint track with
 * its dolly, then registers the belt in RaceContext. Objects places transforms along Z and hands
 * them to the updater, and each Frame steps the world once so that the weights in the group can be
 * read. Some rules use what the previous frame found, so the number of frames before a check
 * matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/rig/DollyTrack.h"
#include "engine/rig/TargetGroup.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/rig/VirtualCamera.h"
#include "race/belt/Runmat.h"
#include "race/cameras/CameraDollyUpdater.h"
#include "race/cameras/CameraTargetUpdater.h"
#include "race/context/RaceContext.h"

namespace runmat {
namespace {

class CameraUpdatersTest : public ::testing::Test {
  protected:
    eng::World world;
    eng::TargetGroup* group = nullptr;
    CameraTargetUpdater* updater = nullptr;
    CameraDollyUpdater* dolly = nullptr;
    eng::TrackedDolly* body = nullptr;
    std::vector<eng::Transform*> objects;
    std::vector<eng::Transform*> players;

    void SetUp() override {
        eng::SceneObject* belt = world.CreateObject("Runmat");
        eng::SceneObject* cams = world.CreateObject("Cams");
        eng::World::BuildScope scope(world);
        auto* box = belt->AddComponent<eng::BoxCollider>();
        // Around the origin this box reaches from -10 to 10 in Z and from -2 to 2 in Y. A weight
        // by position is (z + 10) / 20, and a height of -30 is well out of bounds.
        box->size = {10, 4, 20};
        box->isTrigger = true;
        auto* runmat = belt->AddComponent<Runmat>();
        runmat->boundsCollider = box;
        RaceContext::SetRunmat(runmat);
        group = cams->AddComponent<eng::TargetGroup>();
        updater = cams->AddComponent<CameraTargetUpdater>();
        updater->targetGroup = group;
        auto* track = cams->AddComponent<eng::DollyTrack>();
        track->waypoints = {{0, 0, 0}, {0, 0, 10}};
        eng::SceneObject* cam = world.CreateObject("Cam");
        body = cam->AddComponent<eng::TrackedDolly>();
        body->m_Path = track;
        auto* vcam = cam->AddComponent<eng::VirtualCamera>();
        dolly = cams->AddComponent<CameraDollyUpdater>();
        dolly->camera = vcam;
    }
    // RaceContext is shared state holding a pointer to this test's belt, so it is cleared before
    // the world that owns the belt goes away.
    void TearDown() override { RaceContext::Reset(); }
    // Adds to the objects already placed and passes the whole list on. The position in that list
    // is the index Weight expects.
    void Objects(std::initializer_list<float> zs) {
        for (float z : zs) {
            eng::SceneObject* o = world.CreateObject("Object");
            o->transform().SetPosition({0, 0, z});
            objects.push_back(&o->transform());
        }
        updater->SetTargets(objects, players);
    }
    float Weight(std::size_t i) const { return group->m_Targets[i].weight; }
    void Frame() { world.Step(1.0 / 60.0); }
};

TEST_F(CameraUpdatersTest, TwoObjectsOnTheBeltWeighEquallyThreeByPosition) {
    Objects({-10, 0, 10});
    Frame();
    EXPECT_FLOAT_EQ(Weight(0), 0.0f);  // ratio 0 at the box's minimum Z
    EXPECT_FLOAT_EQ(Weight(1), 0.5f);
    EXPECT_FLOAT_EQ(Weight(2), 1.0f);
    EXPECT_FLOAT_EQ(group->m_Targets[1].radius, 2.0f);
}

TEST_F(CameraUpdatersTest, EqualWeightsTheFrameAfterTwoWereOnTheBelt) {
    Objects({0, 5});
    // The equal weighting depends on the count left by the previous frame, so the test sets it by
    // hand. By position the two would weigh 0.5 and 0.75.
    updater->lastAmountInBounds = 2;
    Frame();
    EXPECT_FLOAT_EQ(Weight(0), 1.0f);
    EXPECT_FLOAT_EQ(Weight(1), 1.0f);
}

TEST_F(CameraUpdatersTest, LonePlayerObjectWeighsSevenTenthsFromTheNextFrame) {
    Objects({0, 5, -5});
    players.push_back(objects[1]);
    // The updater holds its own copy of the player list, so the added player counts only after the
    // lists are handed over again.
    updater->SetTargets(objects, players);
    Frame();
    // The first frame still weighs by position, (5 + 10) / 20 = 0.75. The split of 0.7 for the
    // player and 0.3 for each other object takes over on the second.
    EXPECT_FLOAT_EQ(Weight(1), 0.75f);
    Frame();
    EXPECT_FLOAT_EQ(Weight(1), 0.7f);
    EXPECT_FLOAT_EQ(Weight(0), 0.3f);
    EXPECT_FLOAT_EQ(Weight(2), 0.3f);
}

TEST_F(CameraUpdatersTest, ObjectLeavingTheBoundsKeepsWeightZero) {
    Objects({0, 5, 8});
    Frame();
    objects[0]->SetPosition({0, -30, 0});
    Frame();
    EXPECT_FLOAT_EQ(Weight(0), 0.0f);
    // Back at Z 0 the object would weigh 0.5 by position, but a target that has left the bounds
    // stays at zero.
    objects[0]->SetPosition({0, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(Weight(0), 0.0f);
    // A weight set to zero by hand lasts too, even though this object never left the box.
    updater->UpdateWeightForTransform(objects[2], 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(Weight(2), 0.0f);
    players.push_back(objects[1]);
    updater->SetTargets(objects, players);
    updater->ClearTargets();
    EXPECT_TRUE(updater->playerObjects->empty());
}

// The round that named its player objects is gone before the next one names
// its own; the updater must not read the old list meanwhile.
TEST_F(CameraUpdatersTest, KeepsItsOwnCopyOfThePlayerObjects) {
    auto ownerOfTheList = std::make_unique<std::vector<eng::Transform*>>();
    Objects({0, 5, -5});
    ownerOfTheList->push_back(objects[1]);
    updater->SetTargets(objects, *ownerOfTheList);
    // The source list is destroyed before any frame runs, so the frames can only use the updater's
    // copy. Two frames are needed because the 0.7 weight appears on the second.
    ownerOfTheList.reset();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(Weight(1), 0.7f);
}

TEST_F(CameraUpdatersTest, DollyMovesOnceAtTheThresholdUntilReset) {
    Frame();
    // Three objects are above the threshold and leave the dolly still; two start the move.
    dolly->TryUpdateDolly(3);
    EXPECT_FALSE(dolly->dollying);
    dolly->TryUpdateDolly(2);
    EXPECT_TRUE(dolly->dollying);
    int frames = 0;
    // The limit of 200 frames ends the loop if the dolly never arrives. At 60 frames a second,
    // 0.75 seconds is 45 frames.
    while (body->m_PathPosition < 1.0f && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 45, 2);  // 0.75 s of frames
    EXPECT_FLOAT_EQ(body->m_PathPosition, 1.0f);
    Frame();  // the move ends a frame after it arrives
    EXPECT_FALSE(dolly->dollyRoutine);
    // A count of one is below the threshold as well, but dollying is still set from the first
    // move, so no second one starts until ResetPosition clears it.
    dolly->TryUpdateDolly(1);
    EXPECT_FALSE(dolly->dollyRoutine);
    dolly->ResetPosition();
    EXPECT_FALSE(dolly->dollying);
    EXPECT_FLOAT_EQ(body->m_PathPosition, 0.0f);
}

TEST(DollyTrack, PassesThroughItsWaypointsAndClampsBeyond) {
    eng::World world;
    auto* track = world.CreateObject("Track")->AddComponent<eng::DollyTrack>();
    // Path positions count waypoints, so three of them span 0 to 2. Position 5 is held at the last
    // waypoint and -1 at the first.
    track->waypoints = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
    EXPECT_NEAR(track->EvaluatePosition(1.0f).z, 10.0f, 1e-4f);
    EXPECT_NEAR(track->EvaluatePosition(2.0f).x, 10.0f, 1e-4f);
    EXPECT_NEAR(track->EvaluatePosition(5.0f).x, 10.0f, 1e-4f);
    EXPECT_NEAR(track->EvaluatePosition(-1.0f).z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace runmat
