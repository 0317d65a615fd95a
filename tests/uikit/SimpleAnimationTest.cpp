/*
 * Plays clips whose position curve climbs from 0 to 100, so an object's x reads as the percentage
 * of the clip played. Clip builds the data and Player puts it on a fresh UI node; a test then
 * starts a clip, steps the world and reads back the pose, the playing state and the count of end
 * events. The hold and wrap tests query a clip or a state directly and step no frames.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "support/LogCapture.h"
#include "uikit/animation/SimpleAnimation.h"

namespace {

using runmat::SimpleAnimationClip;
using runmat::WrapMode;

std::shared_ptr<SimpleAnimationClip> Clip(const std::string& name, WrapMode mode, float length) {
    auto c = std::make_shared<SimpleAnimationClip>();
    c->name = name;
    c->wrapMode = mode;
    c->length = length;
    // The curve is keyed over normalised time, not seconds: 0.25 s into a 0.5 s clip reads it at
    // 0.5 and gives x = 50.
    c->positionTrack.xCurve = eng::Curve::Linear(0.0f, 0.0f, 1.0f, 100.0f);
    return c;
}

class SimpleAnimationTest : public uikittest::UikitFixture {
  protected:
    runmat::SimpleAnimation* Player(std::vector<std::shared_ptr<const SimpleAnimationClip>> clips) {
        auto* o = Node("Animated");
        eng::World::BuildScope scope(world);
        group = o->AddComponent<eng::CanvasGroup>();
        auto* a = o->AddComponent<runmat::SimpleAnimation>();
        a->clips = std::move(clips);
        a->onAnimationEnd.Add([this] { ++ends; });
        return a;
    }
    float X(runmat::SimpleAnimation* a) { return RT(&a->gameObject()).anchoredPosition().x; }
    eng::CanvasGroup* group = nullptr;
    int ends = 0;
};

TEST_F(SimpleAnimationTest, HoldsReadTheCurvesAtTheirEnds) {
    auto c = Clip("hold", WrapMode::ClampForever, 1.0f);
    // Holds are taken out of the length: 1 - 0.25 - 0.25 leaves 0.5 s of motion, so time 0.5 reads
    // the curve at (0.5 - 0.25) / 0.5 = 0.5.
    c->holdAtStartTime = 0.25f;
    c->holdAtEndTime = 0.25f;
    EXPECT_FLOAT_EQ(c->GetPosition(0.1f).x, 0.0f);
    EXPECT_FLOAT_EQ(c->GetPosition(0.5f).x, 50.0f);
    EXPECT_FLOAT_EQ(c->GetPosition(0.9f).x, 100.0f);
    // Holds of 0.25 + 0.75 use up the whole second, yet the moving part keeps a floor of 0.001
    // instead of reaching zero.
    c->holdAtEndTime = 0.75f;
    EXPECT_FLOAT_EQ(c->animationLength(), 0.001f);
}

TEST_F(SimpleAnimationTest, WrapModesMapTotalTime) {
    // With length 2, Loop wraps 5 to 1, PingPong runs back from 2 so that 3 shows 1, ClampForever
    // stops at 2 and Once passes 5 through.
    struct Case {
        WrapMode mode;
        float length, total, shown;
    } cases[] = {{WrapMode::Loop, 2, 5, 1},
                 {WrapMode::PingPong, 2, 3, 1},
                 {WrapMode::ClampForever, 2, 5, 2},
                 {WrapMode::Once, 2, 5, 5}};
    for (const auto& c : cases) {
        runmat::SimpleAnimationState s(Clip("c", c.mode, c.length));
        s.SetTime(c.total);
        EXPECT_FLOAT_EQ(s.time(), c.shown) << static_cast<int>(c.mode);
    }
}

TEST_F(SimpleAnimationTest, OnceClipStopsAndSnapsBackAtItsEnd) {
    auto* a = Player({Clip("once", WrapMode::Once, 0.5f)});
    a->Play("once");
    Seconds(0.25);
    // A frame of 1/60 s moves x by about 3.3, so a tolerance of 4 allows for being one frame off.
    EXPECT_NEAR(X(a), 50.0f, 4.0f);
    Seconds(0.3);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(X(a), 0.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(SimpleAnimationTest, ClampForeverHoldsTheLastPoseAndLoopNeverStops) {
    auto* a =
        Player({Clip("hold", WrapMode::ClampForever, 0.5f), Clip("loop", WrapMode::Loop, 0.5f)});
    a->Play("hold");
    Seconds(2.0);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(X(a), 100.0f);
    a->Play("loop");
    Seconds(2.1);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(ends, 0);
}

TEST_F(SimpleAnimationTest, PlayingTheRunningClipContinuesWithoutRewinding) {
    auto* a = Player({Clip("loop", WrapMode::Loop, 1.0f)});
    a->Play("loop");
    Seconds(0.5);
    float before = a->GetCurrentClip()->totalTime;
    a->Play("loop");
    EXPECT_GE(a->GetCurrentClip()->totalTime, before);
}

TEST_F(SimpleAnimationTest, DisablingResetsThePose) {
    auto c = Clip("pose", WrapMode::Loop, 1.0f);
    c->scaleTrack.lockAxes = true;
    c->scaleTrack.xCurve = eng::Curve::Constant(0.0f, 1.0f, 1.2f);
    c->opacityTrack.animationCurve = eng::Curve::Constant(0.0f, 1.0f, 0.3f);
    auto* a = Player({c});
    a->Play("pose");
    Seconds(0.5);
    EXPECT_EQ(a->transform().localScale(), eng::Vec3(1.2f));
    EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
    a->SetEnabled(false);
    EXPECT_EQ(a->transform().localScale(), eng::Vec3(1.0f));
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(X(a), 0.0f);
    // Disabling a playing loop raises the end event too, although the clip itself never runs out.
    EXPECT_EQ(ends, 1);
}

TEST_F(SimpleAnimationTest, MissingClipAtAValidIndexIsReported) {
    auto* a = Player({nullptr});
    testsupport::LogCapture log;
    a->Play(0);
    // An index beyond the list is ignored silently, so the null entry at index 0 accounts for the
    // single log line.
    a->Play(5);
    EXPECT_TRUE(log.Contains("SimpleAnimation failed to play a clip as it was null"));
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
