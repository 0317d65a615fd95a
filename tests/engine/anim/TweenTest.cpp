/*
 * Tests tweens that animate one float of the fixture through a getter and a setter. Fade creates
 * the tween in the world, and each Frames step then moves it on by 0.1 s. Completion callbacks,
 * tags and the system's tween count show when a tween ends and whether it finished or was killed.
 */
#include "engine/anim/Tween.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/World.h"

namespace {

using eng::Tween;

class TweenTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(0.1);
    }
    // Both lambdas hold the fixture's this pointer, so several tweens from here write to the same
    // value.
    Tween Fade(float end, float seconds) {
        return Tween::To(
            world, [this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
    eng::World world;
    float value = 0.0f;
};

TEST_F(TweenTest, LinearTweenReachesItsEndOnTimeAndCompletesOnce) {
    int completed = 0;
    Fade(1.0f, 1.0f).SetEase(eng::Ease::Linear).OnComplete([&] { ++completed; });
    Frames(5);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    Frames(5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completed, 1);
    Frames(3);
    EXPECT_EQ(completed, 1);
    // A finished tween must also leave the system, or the count would grow with every fade.
    EXPECT_EQ(eng::AnimationSystem::Get(world).tweenCount(), 0u);
}

TEST_F(TweenTest, StartsFromTheValueAtItsStart) {
    value = 0.5f;
    Fade(1.0f, 1.0f).SetEase(eng::Ease::Linear);
    // Halfway from 0.5 to 1 is 0.75; a start taken as 0 would give 0.5.
    Frames(5);
    EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweenTest, KillByTagStopsWithoutCompleting) {
    int completed = 0;
    Fade(1.0f, 1.0f).SetTag("MusicFade0").OnComplete([&] { ++completed; });
    Fade(1.0f, 1.0f).SetTag("Other");
    Frames(2);
    float midway = value;
    EXPECT_EQ(Tween::Kill(world, "MusicFade0"), 1);
    EXPECT_TRUE(Tween::IsTweening(world, "Other"));
    EXPECT_FALSE(Tween::IsTweening(world, "MusicFade0"));
    EXPECT_EQ(completed, 0);
    EXPECT_GE(value, midway);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Fade(2.0f, 1.0f).SetTag("t").OnComplete([&] { ++completed; });
    // No step has run, so the jump to 2 and the callback both come from Kill itself.
    Tween::Kill(world, "t", true);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    eng::SceneObject* o = world.CreateObject("Target");
    auto t = Fade(1.0f, 1.0f).SetTarget(o);
    Frames(1);
    world.Destroy(o);
    Frames(2);
    EXPECT_FALSE(t.active());
}

TEST_F(TweenTest, EasesRunFromZeroToOne) {
    // Walks the enum by number, so InOutBounce must stay its last value for a new ease to be
    // covered.
    for (int e = 0; e <= static_cast<int>(eng::Ease::InOutBounce); ++e) {
        auto ease = static_cast<eng::Ease>(e);
        EXPECT_FLOAT_EQ(eng::EvaluateEase(ease, 0.0f), 0.0f) << e;
        EXPECT_FLOAT_EQ(eng::EvaluateEase(ease, 1.0f), 1.0f) << e;
    }
    // OutBack overshoots its end on the way, so callers may see values above 1.
    EXPECT_GT(eng::EvaluateEase(eng::Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheNextStep) {
    Fade(3.0f, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

}  // namespace
