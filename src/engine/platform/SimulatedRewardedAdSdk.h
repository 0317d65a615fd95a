#pragma once
// The rewarded-video SDK of desktop and headless runs, behaving like a real
// one: initialisation completes after a short delay, loads take a drawn time
// and can be told to fail, showing opens a full-screen AdOverlay, and every
// event is raised on the SDK's own thread. Its clock is the world's: at the
// end of every frame it advances to the world's unscaled time, and the
// events due by then have been raised before the next frame begins.
// A world system: Get adds it to a world on first use. Main thread.

#include <memory>
#include <string>

#include "engine/core/WorldSystem.h"
#include "engine/platform/RewardedAdSdk.h"
#include "engine/platform/SimulatedAdCore.h"

namespace eng {

class World;

class SimulatedRewardedAdSdk : public RewardedAdSdk, public WorldSystem {
  public:
    static SimulatedRewardedAdSdk& Get(World& world);

    explicit SimulatedRewardedAdSdk(World& world);
    ~SimulatedRewardedAdSdk() override;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

    // Read at each load and each showing.
    SimulatedAdSettings& settings() { return core_->settings; }
    void FailNextLoad(AdError error) { core_->failNextLoad = std::move(error); }
    std::int64_t loads() const { return core_->loads; }
    // The advert on screen, nullptr when none.
    AdOverlay* overlay() const { return core_->overlay.get(); }

    void EndFrame() override;

  private:
    World& world_;
    std::shared_ptr<SimulatedAdCore> core_;
};

}  // namespace eng
