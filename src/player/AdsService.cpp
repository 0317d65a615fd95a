#include "player/AdsService.h"

#include "engine/core/Log.h"

namespace runmat {

void AdsService::Init(eng::World&, PlayerHost*, bool, bool) {}

void AdsService::ShowVideoAd(std::function<void()>, std::function<void()> onCloseWithoutReward) {
    eng::Log::Warning("Rewarded adverts are not available yet");
    if (onCloseWithoutReward) onCloseWithoutReward();
}

bool AdsService::Ready() {
    return false;
}

void AdsService::Reset() {}

}  // namespace runmat
