/*
 * Checks a number spinner through taps and holds on its two buttons, and through its setters. The
 * fixture wires buttons and label by hand and logs each reported change, so tests can compare both
 * the value and how often it was announced. Time is advanced explicitly, which makes the
 * hold-to-repeat checks repeatable.
 */
#include <gtest/gtest.h>

#include "UikitFixture.h"
#include "uikit/widgets/IntSpinner.h"

namespace {

// The buttons are 100 wide and centred at x -200 and 200, which is where Tap clicks.
class IntSpinnerTest : public uikittest::UikitFixture {
  protected:
    void SetUp() override {
        UikitFixture::SetUp();
        auto* o = Node("Spinner", nullptr, {0, 0}, {600, 100});
        auto* down = Node("Down", o ? &o->transform() : nullptr, {-200, 0}, {100, 100});
        auto* up = Node("Up", &o->transform(), {200, 0}, {100, 100});
        auto* label = Node("Value", &o->transform(), {0, 0}, {100, 100});
        eng::World::BuildScope scope(world);
        down->AddComponent<eng::Image>();
        up->AddComponent<eng::Image>();
        spinner = o->AddComponent<runmat::IntSpinner>();
        spinner->reduceValueButton = down->AddComponent<eng::Button>();
        spinner->increaseValueButton = up->AddComponent<eng::Button>();
        spinner->valueDisplay = label->AddComponent<eng::Text>();
        spinner->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    }
    void Tap(bool up) { events().Click(Screen({up ? 200.0f : -200.0f, 0.0f})); }
    runmat::IntSpinner* spinner = nullptr;
    std::vector<int> changes;
};

TEST_F(IntSpinnerTest, TapAtTheMaximumChangesNothingUnlessLooping) {
    // Writing the field directly sets a starting value without adding to changes.
    spinner->m_Value = 10;
    Frames(1);
    Tap(true);
    EXPECT_EQ(spinner->value(), 10);
    EXPECT_FALSE(spinner->increaseValueButton->interactable());
    spinner->loop = true;
    // No frame runs after loop is set, so the tap itself must see the new setting: 10 wraps to 0
    // and is reported once.
    Tap(true);
    EXPECT_EQ(spinner->value(), 0);
    EXPECT_EQ(changes, std::vector<int>{0});
}

// Nothing happens at 0.95 s, the first step has come by 1.05 s, and the value stops at 10.
// Releasing adds no further step, so there are exactly ten reports.
TEST_F(IntSpinnerTest, HoldingRepeatsAfterASecondUntilTheLimit) {
    Frames(1);
    events().PointerDown(Screen({200, 0}));
    Seconds(0.95);
    EXPECT_EQ(spinner->value(), 0);
    Seconds(0.1);
    EXPECT_EQ(spinner->value(), 1);
    EXPECT_TRUE(spinner->isScrolling());
    Seconds(1.0);  // nine more steps reach the top
    EXPECT_EQ(spinner->value(), 10);
    events().PointerUp(Screen({200, 0}));
    EXPECT_EQ(spinner->value(), 10);
    EXPECT_FALSE(spinner->isScrolling());
    EXPECT_EQ(changes.size(), 10u);
}

// A step that would pass a limit is refused, not shortened: 3 - 5 falls below 0, so the value
// stays 3, while 3 + 5 gives 8.
TEST_F(IntSpinnerTest, TapMovesByTheIncrementWithinTheLimits) {
    spinner->m_Value = 3;
    spinner->increment = 5;
    Frames(1);
    Tap(false);
    EXPECT_EQ(spinner->value(), 3);
    Tap(true);
    EXPECT_EQ(spinner->value(), 8);
    EXPECT_EQ(spinner->valueDisplay->text(), "8");
}

// Lowering the maximum to 4 pulls 7 down to 4 with one report. Setting 4 again returns false and
// stays silent, even with true passed.
TEST_F(IntSpinnerTest, LoweringTheMaximumMovesTheValueFirst) {
    spinner->m_Value = 7;
    Frames(1);
    spinner->SetMaxValue(4);
    EXPECT_EQ(spinner->value(), 4);
    EXPECT_EQ(changes, std::vector<int>{4});
    EXPECT_EQ(spinner->maxValue(), 4);
    EXPECT_FALSE(spinner->SetValue(4, true));
    EXPECT_EQ(changes.size(), 1u);
}

}  // namespace
