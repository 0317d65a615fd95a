/*
 * Drives an Animator through a small controller with an opening clip, a closing clip and a
 * clipless state. The fixture puts the animator and an event receiver on one object, and each step
 * advances time by 0.05 s. Tests change parameters, step the world and read back the state name,
 * the object's scale or the recorded events.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "support/LogCapture.h"

namespace {

using Mode = eng::AnimatorCondition::Mode;

class Receiver : public eng::Behaviour, public eng::IAnimationEventReceiver {
  public:
    void OnAnimationEvent(const std::string& name) override { calls.push_back(name); }
    std::vector<std::string> calls;
};

// Builds a fresh controller for each test. "open" starts as true, so Open is kept until a test
// clears it, and Close carries an event at its very end, 0.3 s.
std::shared_ptr<eng::AnimatorController> OpenCloseController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->parameters = {{"open", eng::AnimatorParameterType::Bool, 1.0f},
                     {"poke", eng::AnimatorParameterType::Trigger, 0.0f}};
    auto openClip = std::make_shared<eng::AnimatorClip>();
    openClip->name = "Open";
    openClip->length = 0.5f;
    openClip->bindings.push_back(
        {"", eng::Curve::Linear(0.0f, 0.0f, 0.5f, 1.0f),
         [](eng::SceneObject& o, float v) { o.transform().SetLocalScale(eng::Vec3(v)); }});
    auto closeClip = std::make_shared<eng::AnimatorClip>();
    closeClip->name = "Close";
    closeClip->length = 0.3f;
    closeClip->events.push_back({0.3f, "CloseImmediate"});
    c->states = {{"Open", openClip}, {"Close", closeClip}, {"Poked", nullptr}};
    c->transitions = {{"Open", "Close", {{"open", Mode::IfNot}}},
                      {"", "Poked", {{"poke", Mode::If}}}};
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::World::BuildScope scope(world);
        auto* o = world.CreateObject("Dialog");
        animator = o->AddComponent<eng::Animator>();
        animator->controller = OpenCloseController();
        receiver = o->AddComponent<Receiver>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(0.05);
    }
    eng::World world;
    eng::Animator* animator = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndAppliesItsCurves) {
    // Five steps are 0.25 s, half of the 0.5 s curve, hence a scale of 0.5.
    Frames(5);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_NEAR(animator->gameObject().transform().localScale().x, 0.5f, 1e-4f);
    // Now 0.75 s have passed; the scale must stay at the curve's last value instead of wrapping or
    // overshooting.
    Frames(10);
    EXPECT_FLOAT_EQ(animator->gameObject().transform().localScale().x, 1.0f);
}

TEST_F(AnimatorTest, BoolConditionStartsTheClosingStateWhoseEndEventCallsTheObject) {
    Frames(2);
    animator->SetBool("open", false);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Close");
    // Five more steps stop short of the event at 0.3 s and two more carry the clip past it.
    Frames(5);
    EXPECT_TRUE(receiver->calls.empty());
    Frames(2);
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(receiver->calls[0], "CloseImmediate");
    // Staying in the finished state must not fire the event again.
    Frames(10);
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST_F(AnimatorTest, TriggerIsUsedUpByItsTransition) {
    Frames(1);
    animator->SetTrigger("poke");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Poked");
    Frames(3);
    EXPECT_EQ(animator->currentStateName(), "Poked");
    Frames(1);
    // Were the trigger still set, it could pull the animator back to Poked during these two steps.
    animator->Play("Open");
    Frames(2);
    EXPECT_EQ(animator->currentStateName(), "Open");
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOnceAndIgnored) {
    testsupport::LogCapture log;
    animator->SetBool("missing", true);
    animator->SetBool("missing", true);
    EXPECT_FALSE(animator->GetBool("missing"));
    // Two writes and one read of the unknown name must leave a single log line between them.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("missing"));
}

}  // namespace
