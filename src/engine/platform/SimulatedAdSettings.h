#pragma once
// How the simulated rewarded-video SDK behaves and looks. Times are seconds
// of the world's clock. The art is the game's: the SDK draws nothing of its
// own beyond plain colour where a sprite is not given.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/RewardedAdSdk.h"

namespace eng {

class Sprite;

struct SimulatedAdSettings {
    double initSeconds = 0.3;
    // Each load takes a time drawn uniformly from this range.
    double minLoadSeconds = 0.5;
    double maxLoadSeconds = 2.0;
    // Every n-th load fails with everyNthError; 0: none does.
    int failEveryNthLoad = 0;
    AdError everyNthError{3, "No fill"};
    double advertSeconds = 15.0;
    double skippableAfterSeconds = 5.0;
    // Seeds the SDK's own generator, so adverts never move the game's random draws.
    std::uint32_t seed = 1;

    std::string title = "Sponsored";
    std::shared_ptr<Sprite> backdropSprite;
    std::shared_ptr<Sprite> cardSprite;
    std::shared_ptr<Sprite> iconSprite;
    std::shared_ptr<Sprite> closeSprite;
    AdReward reward{"coins", 1.0};
};

}  // namespace eng
