#pragma once
// Rewarded video adverts for the game's video rewards: initialises the
// advertising SDK, keeps one advert loaded in advance, shows it on request
// (with the loading dialog while a load still runs) and calls the requester
// back on the main thread when the reward is earned or the advert closes
// without it. Static state, main thread only.

#include <functional>

namespace eng {
class World;
}

namespace runmat {

class PlayerHost;

class AdsService {
  public:
    static constexpr const char* LoadingDialogPath = "Dialogs/LoadingDialog";
    static constexpr const char* LoadingDialogId = "LoadingDialog";

    // world: the simulated SDK's advert overlay and the main-thread event queue live in it.
    static void Init(eng::World& world, PlayerHost* host, bool acceptedAds, bool isProductionEnv);
    static void ShowVideoAd(std::function<void()> onRewarded,
                            std::function<void()> onCloseWithoutReward);
    // The SDK has finished its initialisation.
    static bool Ready();
    static void Reset();
};

}  // namespace runmat
