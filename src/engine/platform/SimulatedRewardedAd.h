#pragma once
// One advert of the simulated SDK. A load succeeds or fails after its drawn
// time on the SDK's thread; showing opens the AdOverlay; the earned-reward
// and closed events are raised on the SDK's thread too. Events of an advert
// that has been destroyed are dropped.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/RewardedAdSdk.h"
#include "engine/platform/SimulatedAdCore.h"

namespace eng {

class SimulatedRewardedAd : public RewardedAd {
  public:
    SimulatedRewardedAd(std::shared_ptr<SimulatedAdCore> core, std::string adUnitId);
    ~SimulatedRewardedAd() override;

    void SetListener(Listener listener) override;
    void Load(const AdRequest& request) override;
    bool IsLoaded() const override { return state_->loaded.load(); }
    void Show() override;
    std::string TypeName() const override { return "eng::SimulatedRewardedAd"; }
    const std::string& adUnitId() const { return adUnitId_; }

  private:
    struct State {
        std::mutex mutex;
        Listener listener;
        std::atomic<bool> loaded{false};
        std::atomic<bool> gone{false};
    };
    // On the SDK's thread: calls the listener's event outside the lock.
    template <class Pick, class... Args>
    static void Raise(const std::shared_ptr<State>& state, Pick pick, const Args&... args);

    std::shared_ptr<SimulatedAdCore> core_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::string adUnitId_;
    bool loading_ = false;
};

}  // namespace eng
