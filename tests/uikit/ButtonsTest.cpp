/*
 * Drives button, toggle and graphic-swapping widgets with simulated pointer events and direct
 * calls, then compares what they report with what is expected. Listeners attached while a widget
 * is built append to fixture fields, so a test typically clears those logs, acts, and then reads
 * the logs together with the widget's own state. The toggle tests run once with switching off
 * allowed and once without, and branch on that parameter where the outcomes differ. Scale changes
 * are read only after ten frames have run, because they are not expected to be instant.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "engine/ui/Sprite.h"
#include "uikit/buttons/ButtonTransitionAsset.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"
#include "uikit/buttons/SpriteOverrider.h"
#include "uikit/buttons/ToggleButton.h"
#include "uikit/buttons/ToggleButtonGroup.h"

namespace {

using runmat::ButtonSelectionState;

class ButtonsTest : public uikittest::UikitFixture {
  protected:
    // The listeners capture this and write into the fixture, so buttons made within one test share
    // the same three records. Tests that look at states clear it before acting, so that nothing
    // recorded earlier counts.
    runmat::CustomButton* MakeButton(const std::string& name, eng::Vec2 pos = {0, 0}) {
        auto* o = Node(name, nullptr, pos);
        eng::World::BuildScope scope(world);
        o->AddComponent<eng::Image>();
        auto* b = o->AddComponent<runmat::CustomButton>();
        b->onStateChanged.AddListener([this](ButtonSelectionState s) { states.push_back(s); });
        b->onClick.AddListener([this] { ++clicks; });
        b->onDisabledClick.AddListener([this] { ++disabledClicks; });
        return b;
    }
    std::vector<ButtonSelectionState> states;
    int clicks = 0, disabledClicks = 0;
};

// Only the last two states are compared: extra broadcasts before Pressed pass, but one after
// Normal fails.
TEST_F(ButtonsTest, PressAndReleaseBroadcastPressedThenNormalAndClick) {
    MakeButton("Ok");
    states.clear();
    events().PointerDown(Screen({0, 0}));
    events().PointerUp(Screen({0, 0}));
    // Guards the index below: size() is unsigned, so with fewer than two entries size() - 2 would
    // wrap round.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], ButtonSelectionState::Pressed);
    EXPECT_EQ(states.back(), ButtonSelectionState::Normal);  // selected maps to normal
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonsTest, DisabledButtonReportsDisabledPressAndDisabledClick) {
    auto* b = MakeButton("Ok");
    b->SetInteractable(false);
    // Clearing after SetInteractable leaves out any state that the disabling itself broadcast.
    states.clear();
    events().PointerDown(Screen({0, 0}));
    // Calling back() on an empty vector is undefined, so the test stops here if the press reported
    // nothing.
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back(), ButtonSelectionState::DisabledPressed);
    events().PointerUp(Screen({0, 0}));
    EXPECT_EQ(states.back(), ButtonSelectionState::Disabled);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(disabledClicks, 1);
}

TEST_F(ButtonsTest, SetLabelTextWithoutALabelDoesNothing) {
    auto* b = MakeButton("Ok");
    // No label is assigned yet, so this call only has to return without failing; the same call
    // must take effect once m_ButtonLabel is set.
    b->SetLabelText("ignored");
    auto* label = Add<eng::Text>(Node("Label", &b->transform()));
    b->m_ButtonLabel = label;
    b->SetLabelText("Buy");
    EXPECT_EQ(label->text(), "Buy");
}

// Only a pressed look is supplied. Pressing must reach its 0.9 scale and red colour within ten
// frames, and releasing must bring back scale 1 and the normal colour.
TEST_F(ButtonsTest, TransitionAssetScalesWhilePressedAndFallsBackToTheNormalLook) {
    auto* b = MakeButton("Ok");
    auto pressed = std::make_shared<runmat::ButtonTransitionStateAsset>();
    pressed->scaleFactor = 0.9f;
    pressed->color = eng::Color(1, 0, 0, 1);
    auto* t = Add<runmat::ButtonTransitionAsset>(&b->gameObject());
    t->pressedState = pressed;
    Frames(1);
    events().PointerDown(Screen({0, 0}));
    Frames(10);
    EXPECT_NEAR(b->transform().localScale().x, 0.9f, 1e-4f);
    EXPECT_EQ(t->image()->color(), eng::Color(1, 0, 0, 1));
    events().PointerUp(Screen({0, 0}));
    Frames(10);
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(t->image()->color(), eng::Color(1));
    // Without a disabled look the normal one shows, whatever showed before.
    t->SetTransitionState(pressed);
    // Puts the asset in a state other than normal first; otherwise the check after disabling could
    // pass simply because nothing had changed.
    ASSERT_EQ(t->currentState(), pressed);
    b->SetInteractable(false);
    // State and colour are read with no frame in between, so both must switch inside
    // SetInteractable; only the scale gets ten frames to settle.
    EXPECT_EQ(t->currentState(), t->normalState());
    EXPECT_EQ(t->image()->color(), eng::Color(1));
    Frames(10);
    EXPECT_NEAR(b->transform().localScale().x, 1.0f, 1e-4f);
}

// Builds a group of three toggles in which toggle 0 starts on. The bool parameter becomes the
// group's m_AllowSwitchOff; members logs the index the group reports, and values logs pairs of
// toggle index and new value.
class ToggleGroupTest : public uikittest::UikitFixture, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        UikitFixture::SetUp();
        auto* g = Node("Group");
        eng::World::BuildScope scope(world);
        group = g->AddComponent<runmat::ToggleButtonGroup>();
        group->m_AllowSwitchOff = GetParam();
        group->onMemberChanged.AddListener([this](int i) { members.push_back(i); });
        for (int i = 0; i < 3; ++i) {
            auto* o = world.CreateObjectWith<eng::RectTransform>("Toggle" + std::to_string(i),
                                                                 &g->transform());
            auto* on = world.CreateObjectWith<eng::RectTransform>("On", &o->transform());
            auto* off = world.CreateObjectWith<eng::RectTransform>("Off", &o->transform());
            on->AddComponent<eng::Image>();
            on->AddComponent<eng::Button>();
            off->AddComponent<eng::Image>();
            off->AddComponent<eng::Button>();
            auto* t = o->AddComponent<runmat::ToggleButton>();
            t->selectedView = &RT(on);
            t->deselectedView = &RT(off);
            t->m_Group = group;
            // Gives the starting pattern on, off, off, which the tests below rely on.
            t->m_IsOn = i == 0;
            // The index is captured by value because the listener runs long after the loop
            // variable is gone.
            t->onValueChanged.AddListener([this, i](bool v) { values.push_back({i, v}); });
            toggles.push_back(t);
        }
    }
    runmat::ToggleButtonGroup* group = nullptr;
    std::vector<runmat::ToggleButton*> toggles;
    std::vector<int> members;
    std::vector<std::pair<int, bool>> values;
};

TEST_P(ToggleGroupTest, RegistersInSiblingOrderAndShowsTheRightViews) {
    EXPECT_EQ(group->toggleCount(), 3);
    EXPECT_EQ(group->GetToggleButtonByIndex(2), toggles[2]);
    EXPECT_TRUE(toggles[0]->selectedView->gameObject().activeSelf());
    EXPECT_FALSE(toggles[0]->deselectedView->gameObject().activeSelf());
    EXPECT_FALSE(toggles[1]->selectedView->gameObject().activeSelf());
}

// Turning off the last toggle that is on succeeds only when switching off is allowed, and the
// group then reports -1 for no member. Otherwise toggle 0 stays on, yet both events still fire,
// with 0 and true.
TEST_P(ToggleGroupTest, ClickingTheOnlyToggleThatIsOn) {
    members.clear();
    values.clear();
    toggles[0]->Set(false, true);
    if (GetParam()) {
        EXPECT_FALSE(toggles[0]->isOn());
        EXPECT_EQ(members, std::vector<int>{-1});
        EXPECT_EQ(values, (std::vector<std::pair<int, bool>>{{0, false}}));
    } else {
        EXPECT_TRUE(toggles[0]->isOn());
        EXPECT_EQ(members, std::vector<int>{0});
        EXPECT_EQ(values, (std::vector<std::pair<int, bool>>{{0, true}}));
    }
}

// When switching off is allowed, the group passes through an empty moment, so -1 is reported
// before 2. Otherwise only the final member 2 is reported.
TEST_P(ToggleGroupTest, SwitchingAnotherOnTurnsTheFirstOff) {
    members.clear();
    toggles[2]->SetIsOn(true);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    if (GetParam())
        EXPECT_EQ(members, (std::vector<int>{-1, 2}));
    else
        EXPECT_EQ(members, std::vector<int>{2});
}

// The false argument silences the toggles' value events but not the group's: with switching off
// allowed, the -1 report still comes through. The group must also keep its three toggles in their
// order.
TEST_P(ToggleGroupTest, SetToggleOnWithoutEventsRaisesNoValueChange) {
    values.clear();
    members.clear();
    group->SetToggleOn(1, false);
    EXPECT_TRUE(values.empty());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    if (GetParam())
        EXPECT_EQ(members, std::vector<int>{-1});
    else
        EXPECT_TRUE(members.empty());
    EXPECT_EQ(group->toggleCount(), 3);
    EXPECT_EQ(group->GetToggleButtonByIndex(1), toggles[1]);
}

// All toggles must go off even when the group normally forbids it, and the group's setting must be
// unchanged afterwards. Only the last report is compared.
TEST_P(ToggleGroupTest, SetAllTogglesOffEndsWithOneReport) {
    members.clear();
    group->SetAllTogglesOff();
    for (auto* t : toggles)
        EXPECT_FALSE(t->isOn());
    EXPECT_EQ(members.back(), -1);
    EXPECT_EQ(group->allowSwitchOff(), GetParam());
}

TEST_P(ToggleGroupTest, HidingTogglesUnregistersThem) {
    group->HideAllToggles();
    EXPECT_EQ(group->toggleCount(), 0);
    EXPECT_FALSE(toggles[1]->gameObject().activeSelf());
}

// Bool() supplies false and true, and the lambda turns them into the test name suffixes NotAllowed
// and Allowed, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(SwitchOff, ToggleGroupTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Allowed" : "NotAllowed"; });

TEST_F(ButtonsTest, GraphicChangerRestoresTheOppositeSets) {
    auto* changer = Add<runmat::GraphicChanger>(Node("Changer"));
    auto* on = Add<eng::Image>(Node("On"));
    auto* off = Add<eng::Image>(Node("Off"));
    auto* shown = Node("Shown");
    auto* img = Add<eng::Image>(Node("Picture"));
    auto* overrider = Add<runmat::SpriteOverrider>(&img->gameObject());
    overrider->overrideSprite = std::make_shared<eng::Sprite>(2, 2);
    changer->graphicsOnWhenActive = {on};
    // The null entry checks that SetActive skips empty slots in the list instead of failing on
    // them.
    changer->graphicsOffWhenActive = {off, nullptr};
    changer->objectsOnWhenActive = {shown};
    changer->AddSpriteOverrider(overrider);
    changer->SetActive(true);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled());
    // Activating hands the overrider's sprite to the image on the same object; deactivating must
    // reset the image's override to null.
    EXPECT_EQ(img->overrideSprite(), overrider->overrideSprite);
    changer->SetActive(false);
    EXPECT_FALSE(on->enabled());
    EXPECT_TRUE(off->enabled());
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(img->overrideSprite(), nullptr);
    EXPECT_EQ(img->material(), nullptr);
    EXPECT_TRUE(changer->RemoveSpriteOverrider(overrider));
    // The second removal returns false because the overrider has already left the list.
    EXPECT_FALSE(changer->RemoveSpriteOverrider(overrider));
}

}  // namespace
