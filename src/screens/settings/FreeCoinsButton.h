#pragma once
// The menu's free-coins button: a rewarded video pays the configured coins,
// at most the configured number of times per cooldown window. The times of
// the adverts watched live in the save; entries older than the window are
// dropped whenever the button refreshes (at start, every minute, after a
// reward).

#include <string>

#include "engine/core/Behaviour.h"

namespace runmat {

class CustomButton;

class FreeCoinsButton : public eng::Behaviour {
  public:
    static constexpr const char* freeCoinsActive = "Free Coins";
    static constexpr const char* freeCoinsCooldown = "Get More Free Coins in:\n{0}H";
    static constexpr double refreshSeconds = 60.0;

    // Scene-editor field.
    CustomButton* freeCoinsButton = nullptr;

    void TryGetFreeCoins();
    void UpdateFreeCoinsBtn();
    // Whether another advert may be watched now (the last refresh's answer).
    bool available() const { return available_; }

    void Start() override;

  private:
    eng::Routine RefreshLoop();
    void Reward();

    bool available_ = false;
};

}  // namespace runmat
