/*
 * Sets a screen size and edge insets and checks the safe rectangle worked out from them, including
 * input out of range.
 */
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    // Screen state is static, so without this a size or inset would carry over into the next test.
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, SafeAreaIsTheScreenLessItsInsetsFromTheBottomLeft) {
    Screen::SetSize(1080, 1920);
    Screen::SetSafeAreaInsets(10, 90, 20, 40);
    // Insets go left, top, right, bottom: width 1080 - 10 - 20 = 1050, height 1920 - 90 - 40 =
    // 1790, and y is the bottom inset, 40.
    EXPECT_EQ(Screen::safeArea(), Rect(10, 40, 1050, 1790));
}

TEST_F(ScreenTest, InsetsNeverLeaveTheScreenOrGoNegative) {
    Screen::SetSize(100, 200);
    Screen::SetSafeAreaInsets(-5, 150, 120, 100);
    const Rect area = Screen::safeArea();
    EXPECT_EQ(area.x, 0.0f);
    EXPECT_GE(area.width, 0.0f);
    EXPECT_GE(area.height, 0.0f);
    EXPECT_LE(area.xMax(), 100.0f);
    EXPECT_LE(area.yMax(), 200.0f);
}

TEST_F(ScreenTest, ASizeBelowOnePixelIsRaisedToOne) {
    Screen::SetSize(0, -3);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

}  // namespace
}  // namespace eng
