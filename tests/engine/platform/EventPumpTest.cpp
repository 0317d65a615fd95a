/*
 * Feeds hand-made SDL events to an EventPump and checks what comes out: pause and quit callbacks
 * in the world, pointer events at a listener, and the global Input state. No window is opened and
 * Handle is called directly, so the tests control the exact order of events. Screen and Input are
 * shared static state, which is why the fixture resets them before the pump is made.
 */
#include "engine/platform/EventPump.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace eng {
namespace {

// Keeps the callbacks in one list, so a test checks their order and number together.
struct Lifecycle : Behaviour {
    std::vector<std::string> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { calls.push_back("quit"); }
};

class EventPumpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::Reset();
        Input::Reset();
        lifecycle = world.CreateObject("game")->AddComponent<Lifecycle>();
        pump = std::make_unique<EventPump>(world, nullptr);
    }
    void TearDown() override {
        // The pump goes before Input is cleared and before the world it was given is destroyed.
        pump.reset();
        Input::Reset();
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    World world;
    Lifecycle* lifecycle = nullptr;
    std::unique_ptr<EventPump> pump;
};

TEST_F(EventPumpTest, FocusAndBackgroundChangesPauseOncePerChange) {
    pump->Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    // The app is already paused by the lost focus, so this second reason adds no call. The gained
    // focus alone then resumes it: three events, two callbacks.
    pump->Handle(background);
    pump->Handle(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(lifecycle->calls, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_FALSE(pump->paused());
}

TEST_F(EventPumpTest, QuitIsRaisedOnce) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    pump->Handle(quit);
    // The repeat leaves quitRequested set but must not reach the behaviours again.
    pump->Handle(quit);
    EXPECT_TRUE(pump->quitRequested());
    EXPECT_EQ(lifecycle->calls, (std::vector<std::string>{"quit"}));
}

TEST_F(EventPumpTest, TheMouseIsAPointerAndATouchInBottomUpPixels) {
    std::vector<PointerEvent> seen;
    pump->SetPointerListener([&](const PointerEvent& e) { seen.push_back(e); });
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 0;
    pump->Handle(down);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, PointerEvent::Kind::Down);
    // SDL counts y from the top, so row 0 of a 960-pixel screen becomes 960 - 1 - 0 = 959.
    EXPECT_EQ(seen[0].position, Vec2(100, 959));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    // A touch made from the mouse carries finger id -1, which tells it from the real finger 5 used
    // in the next test.
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    // The copy keeps the button and position, so only the event type differs.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    pump->Handle(up);
    EXPECT_EQ(seen.back().kind, PointerEvent::Kind::Up);
}

TEST_F(EventPumpTest, FingersArriveInScreenPixelsAndSynthesisedMiceAreNotDoubled) {
    std::vector<PointerEvent> seen;
    pump->SetPointerListener([&](const PointerEvent& e) { seen.push_back(e); });
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    pump->Handle(finger);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes up from touches with this id. The pump must drop them, or
    // one tap would arrive as two pointers and two touches.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    mouse.button.button = SDL_BUTTON_LEFT;
    pump->Handle(mouse);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].pointerId, 5);
    // SDL gives finger positions as fractions from the top left: 0.5 * 540 = 270 and (1 - 0.25) *
    // 960 = 720. Unlike the mouse row, no 1 is subtracted.
    EXPECT_EQ(seen[0].position, Vec2(270, 720));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(EventPumpTest, LetterKeysReachInputAsTheirKeyCodes) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    for (const auto& [sym, code] : {std::pair{SDLK_a, KeyCode::A}, std::pair{SDLK_e, KeyCode::E},
                                    std::pair{SDLK_z, KeyCode::Z}}) {
        key.key.keysym.sym = sym;
        pump->Handle(key);
        // No new frame begins inside the loop, so earlier keys stay down as well; B, never sent,
        // shows that the codes are not mixed up.
        EXPECT_TRUE(Input::GetKeyDown(code)) << sym;
    }
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
    key.key.keysym.sym = SDLK_1;
    pump->Handle(key);
    // The digit has no key code expected here, and it must not show up as a held None key.
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

}  // namespace
}  // namespace eng
