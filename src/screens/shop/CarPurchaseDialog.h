#pragma once
// One car up close: its 3D model, rarity colour, price and stat bars, and
// what can be done with it: buy it with coins (when the money and the level
// are enough), unlock it with a rewarded video, or, when owned, select it
// for the team. A coin purchase the player service refuses changes nothing.

#include <string>

#include "engine/core/Event.h"
#include "uikit/dialogs/UIDialog.h"

namespace eng {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace eng

namespace runmat {

class Car;
class CarStatUI;
class CustomButton;
class GraphicChanger;
struct ConfigCarPreset;

class CarPurchaseDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/CarPurchaseDialog";
    static constexpr const char* Id = "CarPurchaseDialog";
    static constexpr const char* purchaseSound = "cha-ching";

    eng::Event<> OnPurchased;
    eng::Event<> OnSelectPressed;

    // Scene-editor fields.
    eng::Image* rarityBgImage = nullptr;
    eng::RectTransform* carParent = nullptr;
    CustomButton* purchaseButton = nullptr;
    CustomButton* cancelButton = nullptr;
    eng::Text* costText = nullptr;
    CustomButton* watchAdButton = nullptr;
    GraphicChanger* costChanger = nullptr;
    eng::SceneObject* costDisplay = nullptr;
    CarStatUI* statUI = nullptr;
    eng::Text* nameText = nullptr;

    void Init(const ConfigCarPreset& car);
    // "gt_racer" reads "Gt Racer": the ids are the only names cars have.
    static std::string DisplayName(const std::string& id);
    Car* spawnedCar() const { return spawnedCar_; }

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
    void OnDestroy() override;

  private:
    void SpawnCar(const ConfigCarPreset& car);
    void BuyWithCoins();
    void BuyWithVideo();

    const ConfigCarPreset* car_ = nullptr;
    Car* spawnedCar_ = nullptr;
};

}  // namespace runmat
