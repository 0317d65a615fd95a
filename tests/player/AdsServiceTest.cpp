/*
 * Steps a world at 60 frames per second and checks which callback a request for a rewarded advert
 * ends in. Init starts the first load, ShowVideoAd shows the loaded advert or waits for the
 * running load, and closing an advert starts the next load. Most cases run on the simulated SDK,
 * whose overlay and load count tell how far the service has got. The last case swaps in an SDK
 * with threads of its own, to show that its events are handed over to the main thread at the next
 * frame.
 */
#include "player/AdsService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PlayerFixture.h"
#include "engine/platform/AdOverlay.h"
#include "engine/platform/SimulatedRewardedAdSdk.h"
#include "engine/ui/EventSystem.h"
#include "support/LogCapture.h"
#include "uikit/dialogs/UIDialog.h"

namespace playertest {
namespace {

using testsupport::LogCapture;

// Answers with the id the service uses for its loading dialog. SetUp registers it as the template
// at the service's dialog path.
class LoadingDialog : public UIDialog {
  public:
    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return AdsService::LoadingDialogId; }
};

// Counts how a request ends. The callbacks capture this, so a Requester must stay in place until
// its advert is done, and it must be created on the main thread, whose id it stores.
struct Requester {
    int rewarded = 0;
    int closedWithoutReward = 0;
    bool offMainThread = false;
    std::thread::id mainThread = std::this_thread::get_id();

    void Request() {
        AdsService::ShowVideoAd(
            [this] {
                ++rewarded;
                // Once set, the flag stays set, so a single callback on a wrong thread is enough
                // to fail the check.
                offMainThread |= std::this_thread::get_id() != mainThread;
            },
            [this] {
                ++closedWithoutReward;
                offMainThread |= std::this_thread::get_id() != mainThread;
            });
    }
};

class AdsServiceTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        world.resources().RegisterTemplate(
            AdsService::LoadingDialogPath, [](eng::World& w, eng::Transform* parent) {
                auto* o = w.CreateObjectWith<eng::RectTransform>("LoadingDialog", parent);
                o->AddComponent<LoadingDialog>();
                return o;
            });
        sdk = &eng::SimulatedRewardedAdSdk::Get(world);
        // Equal bounds make a load take one second, so 0.9 s falls before its end and 1.1 s after
        // it.
        sdk->settings().minLoadSeconds = sdk->settings().maxLoadSeconds = 1.0;
    }
    void Init() { AdsService::Init(world, &host, true, false); }
    void Seconds(double s) {
        // Adding a half rounds to the nearest frame instead of cutting off: 1.1 s gives 66.5 and
        // so 66 steps, and 1/60 s gives exactly one.
        for (int i = 0, n = static_cast<int>(s * 60.0 + 0.5); i < n; ++i)
            world.Step(1.0 / 60.0);
    }
    bool LoadingDialogOpen() const { return host.root->GetDialog<UIDialog>("LoadingDialog"); }
    bool ClickClose() {
        return eng::EventSystem::Get(world).ClickObject(eng::AdOverlay::CloseButtonName);
    }

    eng::SimulatedRewardedAdSdk* sdk = nullptr;
    Requester player;
};

TEST_F(AdsServiceTest, WatchingToTheEndRewardsOnceAndTheNextAdvertLoadsAtOnce) {
    Init();
    EXPECT_FALSE(AdsService::Ready());
    Seconds(1.1);
    EXPECT_TRUE(AdsService::Ready());
    player.Request();
    ASSERT_NE(sdk->overlay(), nullptr);
    Seconds(4.9);
    EXPECT_FALSE(ClickClose());  // not skippable yet
    // With the 4.9 s above this makes 15.1 s of viewing, enough for the reward, which is granted
    // while the overlay is still open.
    Seconds(10.2);
    EXPECT_EQ(player.rewarded, 1);
    EXPECT_TRUE(ClickClose());
    // The click is handled over the following frames, so the overlay is checked after six of them.
    Seconds(0.1);
    EXPECT_EQ(sdk->overlay(), nullptr);
    EXPECT_EQ(player.rewarded, 1);
    EXPECT_EQ(player.closedWithoutReward, 0);
    EXPECT_FALSE(player.offMainThread);
    // One load came from Init, the other from closing the advert.
    EXPECT_EQ(sdk->loads(), 2);
    Seconds(1.1);
    Requester next;
    next.Request();
    EXPECT_NE(sdk->overlay(), nullptr);
}

TEST_F(AdsServiceTest, ClosingEarlyOnlyRunsTheCloseCallback) {
    Init();
    Seconds(1.1);
    player.Request();
    Seconds(6.0);
    EXPECT_TRUE(ClickClose());
    // Longer than a full viewing, so a reward that was still pending after the early close would
    // show up here.
    Seconds(20.0);
    EXPECT_EQ(player.rewarded, 0);
    EXPECT_EQ(player.closedWithoutReward, 1);
    EXPECT_EQ(sdk->loads(), 2);
}

TEST_F(AdsServiceTest, ARequestDuringALoadWaitsBehindTheLoadingDialog) {
    Init();
    player.Request();
    EXPECT_TRUE(LoadingDialogOpen());
    Seconds(0.9);
    EXPECT_TRUE(LoadingDialogOpen());
    EXPECT_EQ(sdk->overlay(), nullptr);
    // This brings the total to 1.3 s, past the one-second load. The waiting request is then shown
    // without being made again.
    Seconds(0.4);
    EXPECT_FALSE(LoadingDialogOpen());
    EXPECT_NE(sdk->overlay(), nullptr);
}

TEST_F(AdsServiceTest, AFailedLoadIsLoggedAndOnlyTheRequestAfterTheNextLoadIsShown) {
    // Must come before Init, because Init starts the load that is meant to fail.
    sdk->FailNextLoad({3, "No fill"});
    LogCapture log;
    Init();
    Seconds(1.1);
    EXPECT_TRUE(
        log.Contains("Ad Service Ad Load Error: [3], No fill. Sender:eng::SimulatedRewardedAd"));
    player.Request();
    EXPECT_EQ(sdk->overlay(), nullptr);
    EXPECT_FALSE(LoadingDialogOpen());
    // The failed load and its replacement. The request that found no advert opens no dialog, so
    // the player has to ask again.
    EXPECT_EQ(sdk->loads(), 2);
    Seconds(1.1);
    player.Request();
    EXPECT_NE(sdk->overlay(), nullptr);
}

TEST_F(AdsServiceTest, WaitingOnALoadThatFailsClosesTheDialogAndStartsAnother) {
    sdk->FailNextLoad({2, "Network error"});
    LogCapture log;
    Init();
    player.Request();
    Seconds(1.3);
    EXPECT_FALSE(LoadingDialogOpen());
    EXPECT_EQ(sdk->overlay(), nullptr);
    EXPECT_TRUE(log.Contains("Network error"));
    EXPECT_EQ(sdk->loads(), 2);
    // A load that fails while a request waits does not run the close callback.
    EXPECT_EQ(player.closedWithoutReward, 0);
}

TEST_F(AdsServiceTest, ASecondRequestBeforeTheAdvertClosesTakesOverTheCallbacks) {
    Init();
    Seconds(1.1);
    Requester first, second;
    first.Request();
    eng::AdOverlay* shown = sdk->overlay();
    second.Request();
    // The same overlay pointer means that the second request opened no second advert; it only
    // replaced the callbacks.
    EXPECT_EQ(sdk->overlay(), shown);
    Seconds(15.1);
    EXPECT_TRUE(ClickClose());
    Seconds(0.1);
    EXPECT_EQ(first.rewarded + first.closedWithoutReward, 0);
    EXPECT_EQ(second.rewarded, 1);
    EXPECT_EQ(second.closedWithoutReward, 0);
}

// An SDK that raises every event on a thread of its own, at once.
class ThreadedSdk : public eng::RewardedAdSdk {
  public:
    class Ad : public eng::RewardedAd {
      public:
        explicit Ad(ThreadedSdk& sdk) : sdk_(sdk) {}
        void SetListener(Listener listener) override { listener_ = std::move(listener); }
        void Load(const eng::AdRequest&) override {
            sdk_.Raise([this] {
                loaded_ = true;
                listener_.loaded();
            });
        }
        bool IsLoaded() const override { return loaded_; }
        void Show() override {
            // Cleared before the events are raised, so a listener that reacts to the close no
            // longer sees this advert as loaded.
            loaded_ = false;
            sdk_.Raise([this] {
                listener_.earnedReward({"coins", 1.0});
                listener_.closed();
            });
        }
        std::string TypeName() const override { return "ThreadedSdk::Ad"; }

      private:
        ThreadedSdk& sdk_;
        Listener listener_;
        std::atomic<bool> loaded_{false};
    };

    void Initialize(std::function<void()> onComplete) override { Raise(std::move(onComplete)); }
    std::unique_ptr<eng::RewardedAd> CreateRewardedAd(const std::string&) override {
        return std::make_unique<Ad>(*this);
    }
    // Runs fn on a new thread and waits for it, so the test knows it has happened.
    void Raise(std::function<void()> fn) {
        // Capturing fn by reference is sound because join returns before fn goes out of scope.
        std::thread([&fn] { fn(); }).join();
        ++raised;
    }
    int raised = 0;
};

TEST_F(AdsServiceTest, ARewardRaisedOnAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    ThreadedSdk threaded;
    AdsService::Init(world, &host, true, true, &threaded);
    // The completed initialisation and the first load, both raised before Init returns.
    EXPECT_EQ(threaded.raised, 2);
    EXPECT_FALSE(AdsService::Ready());  // raised, but not yet handed over
    Seconds(1.0 / 60.0);
    EXPECT_TRUE(AdsService::Ready());
    player.Request();
    // The thread that raised the reward has already ended, yet the callback has to wait for a
    // frame.
    EXPECT_EQ(player.rewarded, 0);
    Seconds(1.0 / 60.0);
    EXPECT_EQ(player.rewarded, 1);
    EXPECT_EQ(player.closedWithoutReward, 0);
    EXPECT_FALSE(player.offMainThread);
    EXPECT_EQ(threaded.raised, 4);  // the close loaded the next advert
    // The SDK is a local that is gone before TearDown runs, so the service must let go of it here.
    AdsService::Reset();
}

}  // namespace
}  // namespace playertest
