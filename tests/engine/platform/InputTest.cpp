/*
 * Drives the static Input state through its On... entry points, as a platform layer would, and
 * checks what game code reads back. BeginFrame is the dividing line: it ends one-frame facts such
 * as presses, releases and typed text, while held buttons and keys carry over.
 */
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // The state is shared by the whole process, so it is cleared on both sides of a test to keep
    // leftovers from leaking into another.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, AButtonIsDownForOneFrameAndHeldUntilReleased) {
    Input::OnMouseButton(0, true, {10, 20});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::OnMouseButton(0, false, {12, 20});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Button numbers outside the known range, negative ones included, simply read as not pressed.
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesAndLeaveAfterEnding) {
    Input::OnFinger(3, {100, 100}, TouchPhase::Began);
    Input::OnFinger(3, {110, 100}, TouchPhase::Moved);
    ASSERT_EQ(Input::touchCount(), 1);
    // Moving in the frame it began keeps Began, so the press is not missed.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 0));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::OnFinger(3, {120, 90}, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // An ended touch stays readable for the rest of its frame, so the release can be seen; the
    // next BeginFrame removes it.
    Input::OnFinger(3, {120, 90}, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

TEST_F(InputTest, AnEndWithoutABeginningIsIgnored) {
    // Finger 9 never began, so neither event may create a touch.
    Input::OnFinger(9, {1, 1}, TouchPhase::Ended);
    Input::OnFinger(9, {1, 1}, TouchPhase::Moved);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, KeysAndTextLastOneFrame) {
    Input::OnKey(KeyCode::Backspace, true);
    // Text is appended in order, and a multi-byte character arrives whole.
    Input::OnText("é");
    Input::OnText("a");
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_EQ(Input::inputString(), "éa");
    // None stands for a key without a code; pressing it must leave nothing held.
    Input::OnKey(KeyCode::None, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(Input::GetKey(KeyCode::Backspace));
    EXPECT_TRUE(Input::inputString().empty());
}

TEST_F(InputTest, TextInputRequestsReachThePlatformOncePerChange) {
    // Static, so the hook can count without capturing anything. It is set to zero again in case
    // the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    Input::SetTextInputHook([](bool) { ++calls; });
    Input::SetTextInputActive(true);
    Input::SetTextInputActive(true);
    Input::SetTextInputActive(false);
    // Unhooked before the check. The second request for true changed nothing, so only the first
    // and the last were passed on.
    Input::SetTextInputHook(nullptr);
    EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace eng
