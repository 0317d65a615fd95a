#pragma once
// The team race's set-up screen (the PreRace state's panel): the player's
// cars against the computer's as cards with live previews, both team names,
// the prize and the start button. The player's cards (and the car shop
// button, when the game has a car shop) open the car shop; the panel hides
// while the shop is up and redraws the player's cards if the team changed.

#include <string>
#include <vector>

#include "game/controller/UIGameStateBehaviour.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

namespace runmat {

class CarDisplayElement;
class Car;
class CustomButton;
class DynamicGridLayout;
class PreRaceState;

class PreRacePanel : public UIGameStateBehaviour {
  public:
    static constexpr const char* carShopPath = "Dialogs/CarShop";

    // Scene-editor fields.
    CustomButton* startRaceButton = nullptr;
    std::string carDisplayTemplate;
    eng::RectTransform* playerTeamParent = nullptr;
    eng::RectTransform* cpuTeamParent = nullptr;
    eng::Text* playerTeamName = nullptr;
    eng::Text* otherTeamName = nullptr;
    eng::Text* winningsText = nullptr;
    CustomButton* carshopButton = nullptr;
    std::vector<DynamicGridLayout*> gridLayouts;

    std::vector<CarDisplayElement*> cpucarDisplays;
    std::vector<CarDisplayElement*> playercarDisplays;

    void Awake() override;
    void Activate() override;
    void Deactivate() override;
    void OpenCarShop();
    // Re-initialises the player's cards in place with the team now on the belt.
    void RedrawPlayerCards();

  private:
    void ShowPlayerCar(CarDisplayElement& card, Car& car);
    static bool HasCarShop();

    PreRaceState* preRaceState_ = nullptr;
};

}  // namespace runmat
