/*
 * Checks the compact pose format and the ring buffer that holds the last seconds of a race for
 * replay. Tracks are added first, then Start sizes the ring from the step; each frame writes its
 * tracks and ends with Commit. Reading goes by frame number, oldest first, or by time through
 * Sample, which blends neighbouring frames. Expected values allow for the rounding of the stored
 * format.
 */
#include "race/replay/ReplayRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/math/Euler.h"
#include "race/replay/PoseQuantizer.h"

namespace runmat {
namespace {

constexpr float kStep = 0.02f;

// Position depends on x in two axes with opposite signs, so swapped or mirrored components show
// up.
ReplayRecording::Pose At(float x, float yawDegrees = 0.0f) {
    ReplayRecording::Pose p;
    p.position = eng::Vec3(x, 0.5f, -x);
    p.rotation = eng::Euler::AngleAxis(yawDegrees, eng::Euler::Up);
    return p;
}

// The absolute value treats q and -q as the same rotation. The limit of 1 keeps rounding from
// handing acos a value outside its domain, which would give NaN.
float Degrees(eng::Quat a, eng::Quat b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

TEST(PoseQuantizer, PosesComeBackWithinOneStepAndOutOfRangeValuesClamp) {
    struct Case {
        eng::Vec3 in;
        eng::Vec3 out;
    };
    // The last case lies outside the range and must clamp to 32767 / 512, about 63.998, on either
    // side. A clamped position must still not read as absent.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1.2345f, -0.5f, 17.9f}, {1.2345f, -0.5f, 17.9f}},
        {{-63.9f, 63.9f, -10.001f}, {-63.9f, 63.9f, -10.001f}},
        {{500.0f, -500.0f, 0}, {32767 / 512.0f, -32767 / 512.0f, 0}},
    };
    std::uint8_t bytes[PoseQuantizer::positionBytes];
    for (const Case& c : cases) {
        PoseQuantizer::WritePosition(c.in, bytes);
        EXPECT_FALSE(PoseQuantizer::IsAbsent(bytes));
        const eng::Vec3 back = PoseQuantizer::ReadPosition(bytes);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], c.out[i], PoseQuantizer::positionStep * 0.5f + 1e-5f);
    }
    PoseQuantizer::WriteAbsent(bytes);
    EXPECT_TRUE(PoseQuantizer::IsAbsent(bytes));
}

TEST(PoseQuantizer, RotationsComeBackWithinAFifthOfADegree) {
    const eng::Vec3 eulers[] = {{0, 0, 0},      {0, 90, 0},        {0, 180, 0},  {45, -30, 12},
                                {-89, 10, 170}, {179, -179, 1.5f}, {3, 260, -95}};
    std::uint8_t bytes[PoseQuantizer::rotationBytes];
    for (const eng::Vec3& e : eulers) {
        const eng::Quat q = eng::Euler::FromEuler(e);
        PoseQuantizer::WriteRotation(q, bytes);
        EXPECT_LT(Degrees(PoseQuantizer::ReadRotation(bytes), q), 0.2f) << e.x << " " << e.y;
        // Negating all four components describes the same rotation, so the stored form must decode
        // to it as well.
        PoseQuantizer::WriteRotation(-q, bytes);
        EXPECT_LT(Degrees(PoseQuantizer::ReadRotation(bytes), q), 0.2f) << "-q of " << e.y;
    }
}

TEST(ReplayRecording, TheRingWrapsAndKeepsExactlyTheLastFourSeconds) {
    ReplayRecording rec;
    const int track = rec.AddWorldTrack();
    rec.Start(kStep);
    // 4 s at 0.02 s per step is 200 intervals, and it takes 201 frames to bound them.
    ASSERT_EQ(rec.capacity(), 201);
    // This goes round the ring twice and stops 135 frames into the third pass, so the oldest frame
    // sits in the middle of the storage.
    const int written = 537;
    for (int i = 0; i < written; ++i) {
        rec.Write(track, At(static_cast<float>(i) * 0.05f));
        rec.Commit();
        if (i == 99) {
            EXPECT_EQ(rec.frames(), 100) << "a ring not yet full keeps every frame";
            EXPECT_NEAR(rec.At(track, 0).position.x, 0.0f, 1e-3f);
        }
    }
    EXPECT_EQ(rec.frames(), 201);
    EXPECT_DOUBLE_EQ(rec.duration(), 200 * static_cast<double>(kStep));
    EXPECT_NEAR(rec.duration(), ReplayRecording::keptSeconds, 1e-5);
    for (int frame : {0, 1, 100, 200}) {
        // Frame 0 is write number 537 - 201 = 336, giving x = 16.8, and frame 200 is write 536,
        // giving 26.8.
        const float x = static_cast<float>(written - 201 + frame) * 0.05f;
        EXPECT_NEAR(rec.At(track, frame).position.x, x, 2e-3f) << "frame " << frame;
    }
}

TEST(ReplayRecording, FreezeKeepsTheFramesOfTheDecidingMoment) {
    ReplayRecording rec;
    const int track = rec.AddWorldTrack();
    rec.Start(kStep);
    for (int i = 0; i < 250; ++i) {
        rec.Write(track, At(static_cast<float>(i) * 0.01f));
        rec.Commit();
    }
    rec.Freeze();
    const auto before = rec.Ordered();
    // A position far from the recorded ones would be noticed if a frozen recording still accepted
    // it. The newest frame remains write 249, at x = 2.49.
    rec.Write(track, At(-5.0f));
    rec.Commit();
    EXPECT_EQ(rec.Ordered(), before);
    EXPECT_NEAR(rec.At(track, 200).position.x, 2.49f, 2e-3f);
}

TEST(ReplayRecording, TwelveCarsOfFourWheelsFitInAHundredKilobytes) {
    ReplayRecording rec;
    for (int car = 0; car < 12; ++car) {
        rec.AddWorldTrack();
        // A wheel's local track takes 7 bytes per frame against 10 for a world track, which makes
        // 456 bytes for a whole frame.
        for (int wheel = 0; wheel < 4; ++wheel)
            rec.AddLocalTrack(eng::Vec3(0.9f, 0.35f, 1.4f));
    }
    rec.Start(kStep);
    // 201 frames of 12 x (10 + 4 x 7) bytes.
    EXPECT_EQ(rec.bytes(), 91656u);
    EXPECT_LE(rec.bytes(), 100u * 1024u);
}

TEST(ReplayRecording, SamplesBetweenStepsInterpolateAndAbsenceIsNotBlended) {
    ReplayRecording rec;
    const int body = rec.AddWorldTrack();
    const int wheel = rec.AddLocalTrack(eng::Vec3(1.0f, 0.3f, 0.0f));
    rec.Start(kStep);
    for (int i = 0; i < 4; ++i) {
        ReplayRecording::Pose p = At(static_cast<float>(i), 30.0f * static_cast<float>(i));
        // Only the body is absent in the last frame; the wheel stays present in all four.
        p.present = i != 3;
        rec.Write(body, p);
        ReplayRecording::Pose w;
        w.position = eng::Vec3(1.0f, 0.3f - 0.04f * static_cast<float>(i), 0.0f);
        w.rotation = eng::Euler::AngleAxis(40.0f * static_cast<float>(i), eng::Euler::Right);
        rec.Write(wheel, w);
        rec.Commit();
    }
    struct Case {
        double t;
        float x;
        float yaw;
        bool present;
    };
    // Frames lie at 0, 0.02, 0.04 and 0.06 s. At 0.03 the result is halfway between frames 1 and
    // 2: x 1.5, yaw 45. At 0.05 the next frame is absent, so frame 2 is held unblended, and a time
    // before the start gives the first frame.
    const Case cases[] = {
        {0.0, 0.0f, 0.0f, true},   {0.005, 0.25f, 7.5f, true}, {0.01, 0.5f, 15.0f, true},
        {0.03, 1.5f, 45.0f, true}, {0.04, 2.0f, 60.0f, true},  {0.05, 2.0f, 60.0f, true},
        {0.06, 0.0f, 0.0f, false}, {-1.0, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        const ReplayRecording::Pose p = rec.Sample(body, c.t);
        EXPECT_EQ(p.present, c.present) << "t " << c.t;
        if (!c.present) continue;
        EXPECT_NEAR(p.position.x, c.x, 3e-3f) << "t " << c.t;
        EXPECT_NEAR(p.position.z, -c.x, 3e-3f) << "t " << c.t;
        EXPECT_LT(Degrees(p.rotation, eng::Euler::AngleAxis(c.yaw, eng::Euler::Up)), 0.3f)
            << "t " << c.t;
    }
    // Halfway between frames 1 and 2 the wheel has dropped 1.5 * 0.04 = 0.06 and turned 1.5 * 40 =
    // 60 degrees.
    const ReplayRecording::Pose w = rec.Sample(wheel, 0.03);
    EXPECT_NEAR(w.position.y, 0.3f - 0.06f, PoseQuantizer::offsetStep);
    EXPECT_LT(Degrees(w.rotation, eng::Euler::AngleAxis(60.0f, eng::Euler::Right)), 0.3f);
}

}  // namespace
}  // namespace runmat
