#pragma once
// The bar at the top of every screen: the player's coins (counting, with a
// coin cloud flying into the coin icon on a gain), the level and the
// experience within it. Filled by MainUI at start and after every change of
// coins or experience.

#include "engine/core/Behaviour.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace runmat {

class AnimatedCurrencyDisplay;
class CurrencyParticleCloud;

class TopBarDisplay : public eng::Behaviour {
  public:
    static constexpr float moneyDelaySeconds = 0.8f;

    // Scene-editor fields.
    AnimatedCurrencyDisplay* playerMoney = nullptr;
    eng::Text* playerXpText = nullptr;
    eng::Text* playerLevelText = nullptr;
    eng::Image* xpProgressImg = nullptr;
    CurrencyParticleCloud* coinParticles = nullptr;
    eng::RectTransform* coinParticleTarget = nullptr;

    void UpdateXp();
    // Shows the saved coins; `change` > 0 also sends that many coins (at
    // most the cloud's maximum) flying to the coin icon.
    void UpdatePlayerMoney(int change);
    void UpdateAll();
};

}  // namespace runmat
