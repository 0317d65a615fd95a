#pragma once
// The full-screen advert of the simulated SDK: a canvas above every other
// canvas with an animated card from the game's art and a countdown. The close
// button appears once the advert may be skipped; the reward is earned when
// the countdown ends. Runs on the world's unscaled clock, main thread.

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/SimulatedAdSettings.h"

namespace eng {

class RectTransform;
class SceneObject;
class Text;
class World;

class AdOverlay : public Behaviour {
  public:
    static constexpr const char* ObjectName = "RewardedAdOverlay";
    static constexpr const char* CloseButtonName = "AdCloseButton";
    // Above any canvas the game makes.
    static constexpr int SortingOrder = 30000;

    static AdOverlay* Open(World& world, const SimulatedAdSettings& settings,
                           std::function<void()> onRewardEarned, std::function<void()> onClosed);

    double remainingSeconds() const;
    bool canClose() const { return elapsed_ >= settings_.skippableAfterSeconds; }
    bool rewardEarned() const { return rewardEarned_; }
    // What the close button does; ignored while the advert may not be skipped.
    void Close();
    void Update() override;

  private:
    void Build();

    SimulatedAdSettings settings_;
    std::function<void()> onRewardEarned_;
    std::function<void()> onClosed_;
    double elapsed_ = 0.0;
    bool rewardEarned_ = false;
    bool closed_ = false;
    Ref<Text> countdown_;
    Ref<RectTransform> card_;
    Ref<SceneObject> closeButton_;
};

}  // namespace eng
