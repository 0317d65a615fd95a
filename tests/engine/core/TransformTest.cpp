/*
 * Checks that transforms in a hierarchy give the right world and local poses, count changes in
 * their versions and keep their children in order. The fixture supplies a parent with one child,
 * and tests add a grandchild, siblings or a second root where they need them. Most write a local
 * or world pose on one level and read it back on another, so a stale pose or a wrong composition
 * order shows up as a wrong coordinate.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

namespace eng {
namespace {

// Absolute tolerance on each component; the coordinates here stay around ten or below, where float
// rounding is far smaller.
constexpr float kEps = 1e-4f;

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
    EXPECT_NEAR(a.z, b.z, kEps);
}

Quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}

// Members are initialised in declaration order: world must come first, and parent before child,
// whose initialiser takes its address.
struct TransformFixture : ::testing::Test {
    World world;
    Transform& parent = world.CreateObject("parent")->transform();
    Transform& child = world.CreateObject("child", &parent)->transform();
};

TEST_F(TransformFixture, WorldPoseComposesParentTranslationRotationAndScale) {
    // Scale applies first, then rotation, then translation: the child's (0, 0, 1) becomes (0, 0,
    // 2), turns into (2, 0, 0) and lands at (12, 0, 0).
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Yaw(90));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z into +X in a left-handed, Y-up frame.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});
}

TEST_F(TransformFixture, MovingTheParentMovesTheChildAndBumpsItsVersion) {
    child.SetLocalPosition({1, 0, 0});
    const auto before = child.version();
    parent.SetPosition({0, 5, 0});
    ExpectNear(child.position(), {1, 5, 0});
    EXPECT_NE(child.version(), before);
}

// Moves that nobody reads in between: the subtree is stale already, and
// every level must still see the last of them.
TEST_F(TransformFixture, DescendantsReadTheLastOfSeveralUnreadParentMoves) {
    Transform& grandchild = world.CreateObject("grandchild", &child)->transform();
    child.SetLocalPosition({1, 0, 0});
    grandchild.SetLocalPosition({0, 0, 2});
    // Reading here brings the whole chain up to date, so the moves that follow start from poses
    // that have been read.
    ExpectNear(grandchild.position(), {1, 0, 2});
    parent.SetPosition({0, 5, 0});
    parent.SetRotation(Yaw(90));
    // Only this last pose may count: the grandchild's offset (1, 0, 2) turned by 180 degrees is
    // (-1, 0, -2), raised by 7.
    parent.SetPose({0, 7, 0}, Yaw(180));
    ExpectNear(grandchild.position(), {-1, 7, -2});
    ExpectNear(child.position(), {-1, 7, 0});
    // Read from the top down this time.
    parent.SetPose({3, 0, 0}, Yaw(0));
    child.SetLocalPosition({0, 1, 0});
    ExpectNear(parent.position(), {3, 0, 0});
    ExpectNear(child.position(), {3, 1, 0});
    ExpectNear(grandchild.TransformPoint({0, 0, 0}), {3, 1, 2});
    ExpectNear(Vec3(grandchild.localToWorldMatrix()[3]), {3, 1, 2});
}

// Systems compare versions to spot moves; a wheel compares how far its own
// moved with its body's, so each ancestor change counts once below it,
// read or not.
TEST_F(TransformFixture, VersionsCountEveryChangeAtOrAboveATransform) {
    Transform& grandchild = world.CreateObject("grandchild", &child)->transform();
    const auto p0 = parent.version(), c0 = child.version(), g0 = grandchild.version();
    parent.SetPosition({1, 0, 0});
    parent.SetPosition({2, 0, 0});
    (void)child.position();
    // The third change, after a read of the child but none of the grandchild; both must still
    // count 3.
    parent.SetRotation(Yaw(30));
    EXPECT_EQ(parent.version() - p0, 3u);
    EXPECT_EQ(child.version() - c0, 3u);
    EXPECT_EQ(grandchild.version() - g0, 3u);
    child.SetLocalPosition({0, 1, 0});
    EXPECT_EQ(parent.version() - p0, 3u);
    EXPECT_EQ(child.version() - c0, 4u);
    EXPECT_EQ(grandchild.version() - g0, 4u);
    // The grandchild has no local offset, so the positions match; reading them must not add to the
    // version.
    ExpectNear(grandchild.position(), child.position());
    EXPECT_EQ(grandchild.version() - g0, 4u);
}

TEST_F(TransformFixture, ReparentingMovesTheVersionsOfTheWholeSubtree) {
    Transform& grandchild = world.CreateObject("grandchild", &child)->transform();
    Transform& other = world.CreateObject("other")->transform();
    // Runs up other's version, so that a child taking over its new parent's count would differ by
    // something other than 1.
    for (int i = 0; i < 5; ++i)
        other.SetLocalPosition({0, 0, static_cast<float>(i)});
    struct Case {
        Transform* to;
        bool worldStays;
    };
    for (const Case& c :
         {Case{&other, true}, Case{&parent, false}, Case{nullptr, true}, Case{&other, false}}) {
        const auto before = child.version(), below = grandchild.version();
        child.SetParent(c.to, c.worldStays);
        EXPECT_EQ(child.version() - before, 1u);
        EXPECT_EQ(grandchild.version() - below, 1u);
        // Adding the positions is enough because neither possible parent is rotated or scaled
        // here.
        const Vec3 base = c.to ? c.to->position() : Vec3(0.0f);
        if (!c.worldStays) ExpectNear(child.position(), base + child.localPosition());
        // A move of the new parent reaches the moved subtree.
        const auto moved = grandchild.version();
        if (c.to) c.to->Translate({0, 1, 0});
        // A child made a root has no ancestor to move, so its subtree's version stays put.
        EXPECT_EQ(grandchild.version() - moved, c.to ? 1u : 0u);
        ExpectNear(grandchild.position(), child.TransformPoint(grandchild.localPosition()));
    }
}

TEST_F(TransformFixture, SetWorldPositionUnderARotatedParent) {
    parent.SetLocalPosition({3, 0, 0});
    parent.SetLocalRotation(Yaw(180));
    child.SetPosition({3, 0, 2});
    // The world offset from the parent is (0, 0, 2); undoing its half turn gives (0, 0, -2).
    ExpectNear(child.localPosition(), {0, 0, -2});
    // glm takes w first, so this is the identity: the child faces world +Z although its parent is
    // turned round.
    child.SetRotation(Quat(1, 0, 0, 0));
    ExpectNear(child.forward(), {0, 0, 1});
}

TEST_F(TransformFixture, SetParentKeepsTheWorldOrTheLocalPose) {
    Transform& other = world.CreateObject("other")->transform();
    other.SetLocalPosition({0, 0, 10});
    child.SetLocalPosition({1, 0, 0});
    child.SetParent(&other, true);
    ExpectNear(child.position(), {1, 0, 0});
    // Keeping the world position under a parent at z = 10 makes local z 0 - 10 = -10; the next
    // call keeps that local value instead.
    ExpectNear(child.localPosition(), {1, 0, -10});
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {1, 0, -10});
    EXPECT_EQ(other.childCount(), 0u);
    // The child is already below parent, so this would close a cycle.
    EXPECT_THROW(parent.SetParent(&child), std::invalid_argument);
}

TEST_F(TransformFixture, SiblingOrderCanBeChanged) {
    Transform& b = world.CreateObject("b", &parent)->transform();
    Transform& c = world.CreateObject("c", &parent)->transform();
    EXPECT_EQ(child.GetSiblingIndex(), 0);
    // The order goes from child, b, c to b, c, child, then to c, b, child once c takes index 0.
    child.SetAsLastSibling();
    EXPECT_EQ(parent.GetChild(0), &b);
    EXPECT_EQ(parent.GetChild(2), &child);
    c.SetSiblingIndex(0);
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, 2 of three children.
    c.SetSiblingIndex(99);
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // Roots are ordered too.
    EXPECT_EQ(parent.GetSiblingIndex(), 0);
}

TEST_F(TransformFixture, LookAtPointsForwardAtTheTarget) {
    parent.SetPosition({0, 0, 0});
    parent.LookAt({5, 0, 0});
    ExpectNear(parent.forward(), {1, 0, 0});
    ExpectNear(parent.up(), {0, 1, 0});
}

TEST_F(TransformFixture, EulerAnglesRoundTripThroughTheHierarchy) {
    parent.SetLocalEulerAngles({0, 90, 0});
    child.SetEulerAngles({0, 180, 0});
    // The requested world yaw of 180 less the parent's 90 leaves 90 locally.
    ExpectNear(child.localEulerAngles(), {0, 90, 0});
    ExpectNear(child.eulerAngles(), {0, 180, 0});
    child.Rotate(Vec3(0, 90, 0));
    // Yaw is reported as 270, not as the equal angle -90.
    ExpectNear(child.eulerAngles(), {0, 270, 0});
}

}  // namespace
}  // namespace eng
