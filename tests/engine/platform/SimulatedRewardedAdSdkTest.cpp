/*
 * Plays a simulated rewarded-ad SDK against a world stepped at 60 frames a second, so load times
 * and countdowns follow world time and not the wall clock. The first test runs nine loads and
 * checks their delay, thread and planned failures. The second follows one advert through load,
 * show, countdown, reward and close, with a clickable button underneath. Callbacks write to test
 * locals by reference, so those locals must outlive the load or advert.
 */
#include "engine/platform/SimulatedRewardedAdSdk.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/AdOverlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

class SimulatedRewardedAdSdkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // No app or window exists here, so the UI is told its screen size directly.
        eng::UISystem::Get(world).SetScreenSize({1080.0f, 1920.0f});
        sdk = &eng::SimulatedRewardedAdSdk::Get(world);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    eng::World world;
    eng::SimulatedRewardedAdSdk* sdk = nullptr;
};

struct Outcome {
    // Negative means that no callback has arrived yet; the wait loop depends on it.
    double at = -1.0;
    std::optional<eng::AdError> error;
    bool onSdkThread = false;
};

TEST_F(SimulatedRewardedAdSdkTest, LoadsTakeTheirDrawnTimeAndEveryNthFails) {
    sdk->settings().failEveryNthLoad = 3;
    sdk->settings().everyNthError = {3, "No fill"};
    const auto mainThread = std::this_thread::get_id();
    std::vector<Outcome> outcomes;
    for (int i = 0; i < 9; ++i) {
        auto ad = sdk->CreateRewardedAd("test-unit");
        Outcome outcome;  // written on the SDK's thread, read once the frame is over
        const double start = world.time().realtimeSinceStartup;
        eng::RewardedAd::Listener listener;
        listener.loaded = [&] {
            outcome.at = world.time().realtimeSinceStartup - start;
            outcome.onSdkThread = std::this_thread::get_id() != mainThread;
        };
        listener.failedToLoad = [&](const eng::AdError& error) {
            // A failure records its time and thread through the same code as a success, then adds
            // the error.
            listener.loaded();
            outcome.error = error;
        };
        ad->SetListener(listener);
        ad->Load({});
        // 200 frames are about 3.3 seconds, more than the 2-second upper limit, so a lost callback
        // ends the wait instead of hanging the test.
        for (int frame = 0; frame < 200 && outcome.at < 0.0; ++frame)
            Frames(1);
        EXPECT_EQ(ad->IsLoaded(), !outcome.error);
        outcomes.push_back(outcome);
    }
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(outcomes[i].onSdkThread);
        EXPECT_GE(outcomes[i].at, 0.5);
        // A load is noticed on a frame step, so it may be seen up to one frame after its drawn
        // time.
        EXPECT_LE(outcomes[i].at, 2.0 + 1.0 / 60.0);
        // Loads count from 1, so the third, sixth and ninth fail. ASSERT guards the reading of the
        // error below.
        ASSERT_EQ(outcomes[i].error.has_value(), (i + 1) % 3 == 0);
        if (outcomes[i].error) {
            EXPECT_EQ(outcomes[i].error->code, 3);
            EXPECT_EQ(outcomes[i].error->message, "No fill");
        }
    }
    // Two equal times would suggest a fixed delay instead of a drawn one.
    EXPECT_NE(outcomes[0].at, outcomes[1].at);
    EXPECT_EQ(sdk->loads(), 9);
}

TEST_F(SimulatedRewardedAdSdkTest,
       TheAdvertCountsDownAboveEverythingAndIsSkippableAfterFiveSeconds) {
    int belowClicks = 0;
    {
        eng::World::BuildScope scope(world);
        auto* game = world.CreateObjectWith<eng::RectTransform>("GameCanvas");
        game->AddComponent<eng::Canvas>()->sortingOrder = 100;
        auto* below = world.CreateObjectWith<eng::RectTransform>("Below", &game->transform());
        static_cast<eng::RectTransform&>(below->transform()).SetSizeDelta({300.0f, 300.0f});
        below->AddComponent<eng::Image>();
        below->AddComponent<eng::Button>()->onClick.AddListener([&] { ++belowClicks; });
    }
    auto& events = eng::EventSystem::Get(world);
    // Equal limits fix the load at 0.5 seconds, or 30 frames; the 31st leaves room for rounding.
    sdk->settings().minLoadSeconds = sdk->settings().maxLoadSeconds = 0.5;
    auto ad = sdk->CreateRewardedAd("test-unit");
    int rewards = 0, closes = 0;
    eng::RewardedAd::Listener listener;
    listener.earnedReward = [&](const eng::AdReward&) { ++rewards; };
    listener.closed = [&] { ++closes; };
    ad->SetListener(listener);
    EXPECT_THROW(ad->Show(), std::logic_error);
    ad->Load({});
    Frames(31);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
    // Showing uses up the loaded advert, so a second Show fails just as one before loading does.
    EXPECT_THROW(ad->Show(), std::logic_error);
    eng::AdOverlay* overlay = sdk->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetComponent<eng::Canvas>()->sortingOrder, eng::AdOverlay::SortingOrder);
    // Points into the overlay, so it must not be used once the advert has closed.
    auto* countdown = world.Find("RewardedAdOverlay/Card/Countdown")->GetComponent<eng::Text>();
    EXPECT_EQ(countdown->text(), "15");
    Frames(1);
    EXPECT_FALSE(events.ClickObject("Below"));  // the advert takes every pointer
    EXPECT_EQ(belowClicks, 0);
    // With the frame before, 271 frames make about 4.5 seconds. That leaves 10.5 of the 15, shown
    // rounded up as 11, and is still short of the five seconds needed to skip.
    Frames(60 * 4 + 30);
    EXPECT_EQ(countdown->text(), "11");
    EXPECT_EQ(world.Find("RewardedAdOverlay/AdCloseButton"), nullptr);
    overlay->Close();  // too early: ignored
    // 302 frames now, just past five seconds, so the close button has appeared.
    Frames(31);
    ASSERT_NE(world.Find("RewardedAdOverlay/AdCloseButton"), nullptr);
    Frames(60 * 10);
    // After 902 frames the 15 seconds are over: the reward has come once, yet the advert stays
    // open until it is closed.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 0);
    overlay->Close();
    // The close is checked after one more frame, when the callback has run, the overlay is gone
    // and the button below takes clicks again.
    Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(sdk->overlay(), nullptr);
    EXPECT_EQ(world.Find("RewardedAdOverlay"), nullptr);
    EXPECT_TRUE(events.ClickObject("Below"));
    EXPECT_EQ(belowClicks, 1);
}

}  // namespace
