/*
 * Runs one rewarded advert at a time from a single static state block. Init fills that block and
 * starts the first load; ShowVideoAd then shows the loaded advert, waits for a running load in a
 * routine, or starts a load when there is neither. SDK events carry copies of the queue and a
 * generation number, and their work is posted to that queue. A closed advert, or one that throws
 * when shown, is replaced by a new load.
 */
#include "player/AdsService.h"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"
#include "engine/platform/SimulatedRewardedAdSdk.h"
#include "engine/ui/Sprite.h"
#include "player/PlayerHost.h"
#include "uikit/dialogs/UIDialog.h"

// Build settings (CMake cache variables); the defaults are the SDK's public test units.
#ifndef RUNMAT_ANDROID_REWARD_AD_ID
#error "RUNMAT_ANDROID_REWARD_AD_ID is set by the build"
#endif

namespace runmat {
namespace {

// One run's whole state: Reset replaces it as a unit, which also destroys the advert and drops
// both callbacks. The world, host and SDK are borrowed pointers, so they must outlive the run.
struct AdsState {
    eng::World* world = nullptr;
    PlayerHost* host = nullptr;
    eng::RewardedAdSdk* sdk = nullptr;
    std::shared_ptr<eng::MainThreadQueue> mainThread;
    // Events still queued from before a Reset belong to another run and are dropped.
    std::uint64_t generation = 0;
    bool ready = false;
    bool acceptedAds = false;
    bool isProductionEnv = false;
    std::unique_ptr<eng::RewardedAd> rewardedAd;
    bool loadingRewardAd = false;
    bool showing = false;
    bool rewardedThisShowing = false;
    std::function<void()> onRewarded;
    std::function<void()> onCloseWithoutReward;
};

AdsState& State() {
    static AdsState state;
    return state;
}

// Kept outside AdsState so that resetting the state can't restart the numbering: after runs 1 and
// 2 the next Reset gives 3, and an event still carrying 2 no longer matches.
std::uint64_t& Generations() {
    static std::uint64_t counter = 0;
    return counter;
}

// Event handlers test this before they change anything. The SDK check also rejects events between
// a Reset and the next Init.
bool Current(std::uint64_t generation) {
    return State().sdk != nullptr && State().generation == generation;
}

// A std::exception from a requester's callback ends here, so OnClosed still goes on to load the
// next advert.
void RunLogged(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Ad Service ") + what + " callback failed: " + e.what());
    }
}

void SetArt(eng::World& world, eng::SimulatedAdSettings& settings) {
    auto& resources = world.resources();
    if (!settings.cardSprite)
        settings.cardSprite = resources.Load<eng::Sprite>(AdsService::CardSpritePath);
    if (!settings.iconSprite)
        settings.iconSprite = resources.Load<eng::Sprite>(AdsService::IconSpritePath);
    if (!settings.closeSprite)
        settings.closeSprite = resources.Load<eng::Sprite>(AdsService::CloseSpritePath);
}

}  // namespace

void AdsService::Init(eng::World& world, PlayerHost* host, bool acceptedAds, bool isProductionEnv,
                      eng::RewardedAdSdk* sdk) {
    Reset();
    auto& state = State();
    state.world = &world;
    state.host = host;
    state.acceptedAds = acceptedAds;
    state.isProductionEnv = isProductionEnv;
    state.mainThread = eng::MainThreadDispatcher::Get(world).queue();
    if (sdk == nullptr) {
        auto& simulated = eng::SimulatedRewardedAdSdk::Get(world);
        SetArt(world, simulated.settings());
        sdk = &simulated;
    }
    state.sdk = sdk;
    const std::uint64_t generation = state.generation;
    // The callback may run on the SDK's thread, so it takes the queue by value and leaves State()
    // to the posted function.
    auto queue = state.mainThread;
    try {
        sdk->Initialize([queue, generation] {
            queue->Post([generation] {
                if (Current(generation)) State().ready = true;
            });
        });
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
    // Needs sdk and isProductionEnv set above. The load doesn't wait for the initialisation
    // callback, which only raises the flag behind Ready.
    CreateAndLoadRewardedAd();
}

std::string AdsService::AdUnitId() {
#if defined(__APPLE__)
    return State().isProductionEnv ? RUNMAT_IOS_REWARD_AD_ID : RUNMAT_IOS_TEST_REWARD_AD_ID;
#else
    return State().isProductionEnv ? RUNMAT_ANDROID_REWARD_AD_ID : RUNMAT_ANDROID_TEST_REWARD_AD_ID;
#endif
}

void AdsService::CreateAndLoadRewardedAd() {
    auto& state = State();
    if (state.sdk == nullptr) return;
    try {
        // Raised before Load so that a request arriving meanwhile waits for this advert instead of
        // starting another.
        state.loadingRewardAd = true;
        state.rewardedAd = state.sdk->CreateRewardedAd(AdUnitId());
        const std::uint64_t generation = state.generation;
        auto queue = state.mainThread;
        const std::string sender = state.rewardedAd->TypeName();
        eng::RewardedAd::Listener listener;
        listener.loaded = [queue, generation] {
            queue->Post([generation] { OnLoaded(generation); });
        };
        listener.failedToLoad = [queue, generation, sender](const eng::AdError& error) {
            queue->Post([generation, error, sender] {
                OnFailedToLoad(generation, error.code, error.message, sender);
            });
        };
        listener.earnedReward = [queue, generation](const eng::AdReward&) {
            queue->Post([generation] { OnEarnedReward(generation); });
        };
        listener.closed = [queue, generation] {
            queue->Post([generation] { OnClosed(generation); });
        };
        state.rewardedAd->SetListener(std::move(listener));
        state.rewardedAd->Load(eng::AdRequest{});
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
}

void AdsService::OnLoaded(std::uint64_t generation) {
    if (Current(generation)) State().loadingRewardAd = false;
}

void AdsService::OnFailedToLoad(std::uint64_t generation, int code, const std::string& message,
                                const std::string& sender) {
    if (!Current(generation)) return;
    State().loadingRewardAd = false;
    eng::Log::Error(
        fmt::format("Ad Service Ad Load Error: [{}], {}. Sender:{}", code, message, sender));
}

void AdsService::OnEarnedReward(std::uint64_t generation) {
    if (!Current(generation)) return;
    // Set before the callback runs, so a callback that throws still counts as rewarded when the
    // advert closes.
    State().rewardedThisShowing = true;
    RunLogged(State().onRewarded, "reward");
}

void AdsService::OnClosed(std::uint64_t generation) {
    if (!Current(generation)) return;
    auto& state = State();
    state.showing = false;
    // With the simulated advert, closing at 7 s comes before the reward, so the close callback
    // runs; after the reward at 15 s it is skipped.
    if (!state.rewardedThisShowing) RunLogged(state.onCloseWithoutReward, "close");
    state.loadingRewardAd = false;
    CreateAndLoadRewardedAd();
}

void AdsService::ShowVideoAd(std::function<void()> onRewarded,
                             std::function<void()> onCloseWithoutReward) {
    auto& state = State();
    // Stored before any check, so the newest request replaces the previous one's callbacks. Those
    // stored before Init are dropped by its Reset.
    state.onRewarded = std::move(onRewarded);
    state.onCloseWithoutReward = std::move(onCloseWithoutReward);
    if (state.sdk == nullptr) {
        eng::Log::Error("Ad Service: ShowVideoAd before Init");
        return;
    }
    // The advert on screen reports to the callbacks just stored.
    if (state.showing) return;
    try {
        if (state.rewardedAd && state.rewardedAd->IsLoaded()) {
            ShowRewardedAd();
        } else if (state.loadingRewardAd) {
            if (state.host == nullptr) {
                eng::Log::Warning("Ad Service: no game to wait for the advert on");
                return;
            }
            state.host->DialogRoot().StartRoutine(WaitWhilstLoadingAd(state.generation));
        } else {
            CreateAndLoadRewardedAd();
        }
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
}

void AdsService::ShowRewardedAd() {
    auto& state = State();
    try {
        // Caught below, so a missing advert takes the same path as a failed Show: log, then load
        // again.
        if (!state.rewardedAd) throw std::logic_error("no rewarded advert was created");
        // Cleared for each showing; a reward left from the previous one would suppress the close
        // callback.
        state.rewardedThisShowing = false;
        state.rewardedAd->Show();
        state.showing = true;
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
        CreateAndLoadRewardedAd();
    }
}

// Polls rather than being signalled: with checks at about 0, 0.2, 0.4 and 0.6 s, a load ending at
// 0.5 s is noticed at the last. If the dialog can't open, that is logged and the wait goes on.
eng::Routine AdsService::WaitWhilstLoadingAd(std::uint64_t generation) {
    try {
        State().host->DialogRoot().ShowDialog<UIDialog>(LoadingDialogPath);
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
    // No time limit: a load always ends, loaded or failed.
    while (Current(generation) && State().loadingRewardAd &&
           !(State().rewardedAd && State().rewardedAd->IsLoaded()))
        co_await eng::Wait(0.2);
    // After a Reset the host may be null or another run's, so the routine leaves before using it.
    if (!Current(generation)) co_return;
    try {
        State().host->DialogRoot().CloseDialog(LoadingDialogId);
    } catch (const std::exception& e) {
        eng::Log::Exception(e);
    }
    // Shown even when the load failed: the failure is logged and a new load begins.
    ShowRewardedAd();
}

bool AdsService::Ready() {
    return State().ready;
}

void AdsService::Reset() {
    State() = AdsState{};
    State().generation = ++Generations();
}

}  // namespace runmat
