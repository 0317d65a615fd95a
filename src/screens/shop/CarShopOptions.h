#pragma once
// The small box shown next to an owned car's card in the car shop: "Info"
// (the purchase dialog with the car's stats) and "Select" (put it in the
// team). It stays inside its parent rectangle wherever the card is.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Button;
class RectTransform;
}  // namespace eng

namespace runmat {

class CustomButton;

class CarShopOptions : public eng::Behaviour {
  public:
    eng::Event<> infoButtonPressed;
    eng::Event<> selectButtonPressed;

    // Scene-editor fields.
    CustomButton* infoButton = nullptr;
    CustomButton* selectButton = nullptr;
    eng::Button* closeButton = nullptr;
    eng::RectTransform* buttonBox = nullptr;
    eng::RectTransform* parent = nullptr;

    void Show(eng::Vec3 position, bool allowSelect);
    void Hide();

    void Start() override;
    void OnDestroy() override;
};

}  // namespace runmat
