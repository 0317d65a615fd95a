#pragma once
// Rewarded video adverts for the game's video rewards: initialises the
// advertising SDK, keeps one advert loaded in advance, shows it on request
// (with the loading dialog while a load still runs) and calls the requester
// back when the reward is earned or the advert closes without it. The SDK
// raises its events on its own thread; they reach the service, and the
// requester's callbacks, on the main thread through the world's dispatcher.
// Without a real SDK the advert is the simulated SDK's eng::AdOverlay: it
// takes every pointer until its close button (eng::AdOverlay::CloseButtonName,
// clickable after 5 s) is clicked; the reward comes when its 15 s run out.

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace eng {
class RewardedAdSdk;
class World;
}  // namespace eng

namespace runmat {

class PlayerHost;

class AdsService {
  public:
    static constexpr const char* LoadingDialogPath = "Dialogs/LoadingDialog";
    static constexpr const char* LoadingDialogId = "LoadingDialog";
    // The game's art for the simulated SDK's advert.
    static constexpr const char* CardSpritePath = "Sprites/Panel";
    static constexpr const char* IconSpritePath = "Sprites/Video";
    static constexpr const char* CloseSpritePath = "Sprites/Cross";

    // world: the simulated SDK's advert overlay and the main-thread queue live in it.
    // sdk: nullptr for the world's simulated SDK.
    static void Init(eng::World& world, PlayerHost* host, bool acceptedAds, bool isProductionEnv,
                     eng::RewardedAdSdk* sdk = nullptr);
    static void ShowVideoAd(std::function<void()> onRewarded,
                            std::function<void()> onCloseWithoutReward);
    // The SDK has finished its initialisation.
    static bool Ready();
    // The ad unit the adverts are created for (production or the SDK's test unit).
    static std::string AdUnitId();
    static void Reset();

  private:
    static void CreateAndLoadRewardedAd();
    static void ShowRewardedAd();
    static eng::Routine WaitWhilstLoadingAd(std::uint64_t generation);
    static void OnLoaded(std::uint64_t generation);
    static void OnFailedToLoad(std::uint64_t generation, int code, const std::string& message,
                               const std::string& sender);
    static void OnEarnedReward(std::uint64_t generation);
    static void OnClosed(std::uint64_t generation);
};

}  // namespace runmat
