/*
 * Checks the conversion between Euler angles in degrees and quaternions, and the building of
 * rotations from an axis or a view direction. One rotation can have several angle triples and two
 * quaternions, so the tests compare turned vectors, or quaternions regardless of sign, wherever
 * the numbers themselves may differ. The axis tests fix the direction of each turn, which the
 * later tests build on.
 */
#include "engine/math/Euler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"

namespace eng {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same rotation: q and -q are the same turn.
void ExpectSameRotation(Quat a, Quat b) {
    // For unit quaternions the dot product is 1 when they are equal and -1 when they are opposite,
    // so its absolute value accepts both.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// Measures the short way round, so 359.9999 and 0 count as close.
float AngleDistance(float a, float b) {
    return std::fabs(Mathf::DeltaAngle(a, b));
}

TEST(Euler, TurnsTheAxesTheWayTheConventionSays) {
    ExpectNear(Euler::FromEuler(Vec3(0.0f, 90.0f, 0.0f)) * Euler::Forward, Euler::Right);
    // A positive pitch tips the view downwards.
    ExpectNear(Euler::FromEuler(Vec3(90.0f, 0.0f, 0.0f)) * Euler::Forward, -Euler::Up);
    ExpectNear(Euler::FromEuler(Vec3(0.0f, 0.0f, 90.0f)) * Euler::Right, Euler::Up);
    ExpectNear(Euler::FromEuler(Vec3(0.0f, 0.0f, 90.0f)) * Euler::Forward, Euler::Forward);
}

TEST(Euler, AppliesZThenXThenY) {
    const Vec3 angles(30.0f, 45.0f, 60.0f);
    // Lies on none of the axes, so applying the three turns in another order would give a
    // different vector.
    const Vec3 v(0.3f, -0.5f, 0.8f);
    const Vec3 stepByStep =
        Euler::AngleAxis(45.0f, Euler::Up) *
        (Euler::AngleAxis(30.0f, Euler::Right) * (Euler::AngleAxis(60.0f, Euler::Forward) * v));
    ExpectNear(Euler::FromEuler(angles) * v, stepByStep);
}

TEST(Euler, RoundTripsAnglesThroughQuaternions) {
    // Every pitch stays within 90 degrees of level, 300 being -60 and 275 being -85. That makes
    // the triple unique, so each angle can be compared by itself.
    const Vec3 cases[] = {
        {0.0f, 0.0f, 0.0f},    {10.0f, 20.0f, 30.0f}, {300.0f, 200.0f, 100.0f},
        {45.0f, 359.0f, 1.0f}, {80.0f, 0.0f, 270.0f}, {275.0f, 90.0f, 180.0f},
    };
    for (const Vec3& angles : cases) {
        const Vec3 back = Euler::ToEuler(Euler::FromEuler(angles));
        EXPECT_LT(AngleDistance(back.x, angles.x), 1e-3f) << angles.x << " " << back.x;
        EXPECT_LT(AngleDistance(back.y, angles.y), 1e-3f) << angles.y << " " << back.y;
        EXPECT_LT(AngleDistance(back.z, angles.z), 1e-3f) << angles.z << " " << back.z;
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.x, 360.0f);
    }
}

TEST(Euler, ToEulerGivesTheSameRotationForAnyInput) {
    const Vec3 cases[] = {
        {120.0f, 10.0f, 20.0f},  // pitch past vertical: a different but equal triple
        {-30.0f, -45.0f, -60.0f}, {90.0f, 30.0f, 40.0f},  // gimbal lock
        {-90.0f, 10.0f, 70.0f},   {720.5f, -1080.0f, 3.0f},
    };
    for (const Vec3& angles : cases) {
        const Quat q = Euler::FromEuler(angles);
        const Vec3 back = Euler::ToEuler(q);
        // A pitch of 120 comes back as another triple, and at 90 yaw and roll turn about the same
        // line, so only the rotations are compared.
        ExpectSameRotation(Euler::FromEuler(back), q);
        for (int axis = 0; axis < 3; ++axis) {
            // Each angle is wrapped into 0 up to but not including 360: 720.5 stands for 0.5 and
            // -30 for 330.
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
    }
}

TEST(Euler, LookRotationPointsForwardAndKeepsUpUp) {
    // Normalized because the turned forward axis has length 1 and is compared with it directly.
    const Vec3 target = glm::normalize(Vec3(1.0f, 0.5f, -2.0f));
    const Quat look = Euler::LookRotation(target, Euler::Up);
    ExpectNear(look * Euler::Forward, target);
    const Vec3 up = look * Euler::Up;
    EXPECT_GT(up.y, 0.0f);
    EXPECT_NEAR(glm::dot(look * Euler::Right, Euler::Up), 0.0f, 1e-5f);  // no roll
    ExpectSameRotation(Euler::LookRotation(Euler::Right),
                       Euler::FromEuler(Vec3(0.0f, 90.0f, 0.0f)));
}

TEST(Euler, LookRotationCopesWithDegenerateDirections) {
    // A zero vector has no direction, so the result is the identity.
    ExpectSameRotation(Euler::LookRotation(Vec3(0.0f)), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Forward and up are parallel here, so their cross product is zero and can't supply the right
    // axis. Forward must still come out exact.
    ExpectNear(Euler::LookRotation(Euler::Up, Euler::Up) * Euler::Forward, Euler::Up);
    ExpectNear(Euler::LookRotation(-Euler::Forward, Euler::Forward) * Euler::Forward,
               -Euler::Forward);
    // A half turn makes the quaternion's w zero, a case where dividing by w would fail.
    ExpectNear(Euler::LookRotation(-Euler::Forward) * Euler::Forward, -Euler::Forward);
}

TEST(Euler, AngleAxisNormalisesTheAxisAndIgnoresAZeroOne) {
    // The axis has length 5; used as it is, it would give a quaternion that isn't of unit length.
    ExpectNear(Euler::AngleAxis(90.0f, Vec3(0.0f, 5.0f, 0.0f)) * Euler::Forward, Euler::Right);
    ExpectSameRotation(Euler::AngleAxis(45.0f, Vec3(0.0f)), Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace eng
