/*
 * Checks frame-by-frame sprite clips, the easing functions, and the players that run clips on UI
 * nodes. MakeClip builds clips from generated sprites, and their timing can be checked without a
 * world. Player attaches them to a node with an Image, after which stepping frames advances the
 * animation and the tests read the image, the clip name or the playing flag. The last test drives
 * a sprite animation and a curve animation through one group player.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "engine/ui/Sprite.h"
#include "uikit/animation/Interpolator.h"
#include "uikit/animation/Mathfx.h"
#include "uikit/animation/SpriteAnimation.h"
#include "uikit/animation/TransformAnimationPlayer.h"

namespace {

using runmat::FrameChangeMode;
using runmat::SpriteAnimationClip;
using runmat::WrapMode;

std::vector<std::shared_ptr<eng::Sprite>> Frames(int n) {
    std::vector<std::shared_ptr<eng::Sprite>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(std::make_shared<eng::Sprite>(1, 1, "f" + std::to_string(i)));
    return out;
}

SpriteAnimationClip MakeClip(const std::string& name, int frames, float rate, WrapMode mode) {
    SpriteAnimationClip c;
    c.name = name;
    c.frameRate = rate;
    c.wrapMode = mode;
    c.sprites = Frames(frames);
    return c;
}

TEST(SpriteAnimationClip, FramerateClipWithHoldsShowsTheRightFrames) {
    auto c = MakeClip("run", 10, 25, WrapMode::ClampForever);
    // Ten frames at 25 per second last 0.4 s, and the holds add 0.2 + 0.3 to make 0.9. Time 0.25
    // is 0.05 s past the start hold, 0.05 * 25 = 1.25, so frame 1; time 0.7 lies in the end hold,
    // which keeps frame 9.
    c._holdOnStartTime = 0.2f;
    c._holdAtEndTime = 0.3f;
    EXPECT_FLOAT_EQ(c.length(), 0.9f);
    EXPECT_EQ(c.GetSpriteAtTime(0.1f), c.sprites[0]);
    EXPECT_EQ(c.GetSpriteAtTime(0.25f), c.sprites[1]);
    EXPECT_EQ(c.GetSpriteAtTime(0.7f), c.sprites[9]);
}

TEST(SpriteAnimationClip, SettingTheLengthFitsRateAndInterval) {
    auto c = MakeClip("run", 10, 25, WrapMode::Loop);
    // Both timing fields are refitted, 10 / 2 = 5 frames per second and 2 / 10 = 0.2 s per frame,
    // so changing the frame mode afterwards leaves the length at 2.
    c.SetLength(2.0f);
    EXPECT_FLOAT_EQ(c.frameRate, 5.0f);
    EXPECT_FLOAT_EQ(c.m_IntervalBetweenFrames, 0.2f);
    EXPECT_FLOAT_EQ(c.length(), 2.0f);
    c.m_FrameChangeMode = FrameChangeMode::Interval;
    EXPECT_FLOAT_EQ(c.length(), 2.0f);
}

TEST(Mathfx, BerpOvershootsAndSettles) {
    EXPECT_FLOAT_EQ(runmat::Mathfx::Berp(0.0f, 1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(runmat::Mathfx::Berp(0.0f, 1.0f, 1.0f), 1.0f, 1e-6f);
    // The curve passes its target by about 8% here, then drops about 3% below it at 0.8 before
    // landing on 1.
    EXPECT_NEAR(runmat::Mathfx::Berp(0.0f, 1.0f, 0.6f), 1.08f, 0.01f);
    EXPECT_NEAR(runmat::Mathfx::Berp(0.0f, 1.0f, 0.8f), 0.97f, 0.01f);
}

TEST(Interpolator, EasingModesAtTheMidpoint) {
    using M = runmat::InterpolationMode;
    EXPECT_FLOAT_EQ(runmat::Interpolator::Interpolate(0.0f, 1.0f, 0.5f, M::EaseInOut), 0.5f);
    // The eases follow a quarter sine: 1 - cos(45°) = 0.293 going in and sin(45°) = 0.707 going
    // out.
    EXPECT_NEAR(runmat::Interpolator::Interpolate(0.0f, 1.0f, 0.5f, M::EaseIn), 0.293f, 0.001f);
    EXPECT_NEAR(runmat::Interpolator::Interpolate(0.0f, 1.0f, 0.5f, M::EaseOut), 0.707f, 0.001f);
    // A position beyond 1 is clamped, so Linear stops at the end value.
    EXPECT_FLOAT_EQ(runmat::Interpolator::Interpolate(0.0f, 1.0f, 2.0f, M::Linear), 1.0f);
    eng::Vec3 v = runmat::Interpolator::Interpolate(eng::Vec3(0), eng::Vec3(2), 0.5f, M::EaseIn);
    EXPECT_NEAR(v.y, 0.586f, 0.001f);
    // A custom curve may overshoot: its value 2 at time 1 is used as the blend factor unclamped,
    // which carries 0 to 1 on to 2.
    eng::Curve over = eng::Curve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    EXPECT_FLOAT_EQ(runmat::Interpolator::Interpolate(eng::Vec2(0), eng::Vec2(1), 1.0f, over).x,
                    2.0f);
}

class SpriteAnimationTest : public uikittest::UikitFixture {
  protected:
    runmat::UISpriteAnimation* Player(std::vector<SpriteAnimationClip> clips,
                                      std::string def = "") {
        auto* o = Node("Anim");
        eng::World::BuildScope scope(world);
        image = o->AddComponent<eng::Image>();
        auto* a = o->AddComponent<runmat::UISpriteAnimation>();
        a->clips = std::move(clips);
        a->defaultClipName = std::move(def);
        // Naming a default clip is what turns autoplay on; without a name the test has to call
        // Play itself.
        a->playAutomatically = !a->defaultClipName.empty();
        return a;
    }
    eng::Image* image = nullptr;
};

TEST_F(SpriteAnimationTest, OnceEndsHiddenAndClampForeverKeepsItsLastFrame) {
    auto* a = Player(
        {MakeClip("once", 4, 10, WrapMode::Once), MakeClip("hold", 4, 10, WrapMode::ClampForever)});
    // Clip names match regardless of case. Four frames at 10 per second take 0.4 s, so the 0.6 s
    // stepped below runs well past the end.
    a->Play("ONCE");
    EXPECT_TRUE(a->IsPlaying("once"));
    Seconds(0.6);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(image->enabled());
    a->Play("hold");
    // Play has to switch the image back on, because the finished Once clip left it disabled.
    EXPECT_TRUE(image->enabled());
    Seconds(0.6);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(image->sprite(), a->GetClip("hold")->sprites.back());
}

TEST_F(SpriteAnimationTest, LoopingQueueRunsClipsInTurn) {
    auto* a = Player({MakeClip("a", 2, 10, WrapMode::ClampForever),
                      MakeClip("b", 2, 10, WrapMode::ClampForever)});
    // The name without a clip must be skipped without stalling the queue. The two real clips last
    // 0.2 s each, so 60 frames, one second, are enough to come round to the first again.
    a->animationQueue = {"a", "missing", "b"};
    a->loopQueue = true;
    a->playAutomatically = true;
    std::vector<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // Inside a fixture test this name finds the member that steps the world, not the sprite
        // factory at the top.
        Frames(1);
        std::string now = a->currentClipName();
        // Empty names between clips and repeats of the current one are dropped, so the list
        // records changes of clip only.
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "a");
    EXPECT_EQ(seen[1], "b");
    EXPECT_EQ(seen[2], "a");
    // The total is the current clip's 0.2 s plus 0.4 s for the two clips found in the queue; the
    // missing name adds nothing.
    EXPECT_FLOAT_EQ(a->totalQueueTime(), a->GetClip(a->currentClipName())->length() + 0.4f);
}

TEST_F(SpriteAnimationTest, EmptyQueueAndNoAutoplayHaveNoQueueTime) {
    auto* a = Player({MakeClip("a", 2, 10, WrapMode::Loop)});
    a->playAutomatically = false;
    EXPECT_FLOAT_EQ(a->totalQueueTime(), 0.0f);
}

TEST_F(SpriteAnimationTest, GroupPlayerForcesItsSpeedOnEveryMember) {
    auto* sprite = Player({MakeClip("walk", 10, 10, WrapMode::Loop)}, "walk");
    auto clip = std::make_shared<runmat::SimpleAnimationClip>();
    clip->name = "pulse";
    clip->wrapMode = WrapMode::Loop;
    clip->length = 3.0f;
    auto* o = Node("Simple");
    runmat::SimpleAnimation* simple = nullptr;
    runmat::TransformAnimationPlayer* group = nullptr;
    {
        eng::World::BuildScope scope(world);
        simple = o->AddComponent<runmat::SimpleAnimation>();
        simple->clips = {clip};
        group = o->AddComponent<runmat::TransformAnimationPlayer>();
        group->animations = {simple};
        group->spriteAnimations = {sprite};
        group->useSpeedOverride = true;
        group->speedOverride = 2.0f;
    }
    group->Play();
    EXPECT_TRUE(group->isPlaying());
    EXPECT_FLOAT_EQ(simple->GetDefaultClip()->speed(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->GetDefaultClip()->speed(), 2.0f);
    // At speed 2 the 3 s pulse takes 1.5 s and the 1 s walk takes 0.5 s, and the longer of them is
    // the group's length.
    EXPECT_FLOAT_EQ(group->GetMaxLength(0), 1.5f);
    group->SetEnabled(false);
    EXPECT_FALSE(group->isPlaying());
}

}  // namespace
