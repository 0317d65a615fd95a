#pragma once
// Picks maxSelection of the player's owned cars (for a tournament race).
// Picking one more than allowed drops the oldest pick; the large preview
// shows the last car picked. Confirm hands the picks over, oldest first,
// only when exactly maxSelection are picked; the close button hands over
// nothing.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/MathTypes.h"
#include "uikit/dialogs/UIPopup.h"

namespace eng {
class RectTransform;
}

namespace runmat {

class CarDisplayElement;
class CustomButton;
class DisplayElement;
struct ConfigCarPreset;

class CarSelectionPopup : public UIPopup {
  public:
    static constexpr const char* Path = "Popups/CarSelectionPopup";
    static constexpr const char* CardName = "SelectCar";

    eng::Event<const std::vector<const ConfigCarPreset*>&> onClose;

    // Scene-editor fields.
    std::string carDisplayTemplate;
    eng::RectTransform* carDisplayParent = nullptr;
    CarDisplayElement* selectedCarDisplay = nullptr;
    eng::RectTransform* carViewportArea = nullptr;
    CustomButton* confirmButton = nullptr;
    int maxSelection = 1;

    // Call once after the popup is shown (and maxSelection is set).
    void Init();
    void OnCardPressed(DisplayElement* card);
    void Confirm();
    const std::vector<CarDisplayElement*>& cards() const { return cards_; }
    const std::vector<DisplayElement*>& selectedDisplays() const { return selectedDisplays_; }

    float width() override { return 0.9f; }
    float height() override { return 0.8f; }
    bool CloseOnClickBehindPopup() override { return false; }
    std::string GetTitleText() override;
    std::string GetPopupID() override { return "CarSelectionPopup"; }
    void OnDestroy() override { onClose.Clear(); }

  private:
    void Unpick(DisplayElement* card);
    void UpdateConfirm();

    std::vector<CarDisplayElement*> cards_;
    std::vector<DisplayElement*> selectedDisplays_;
    eng::Vec3 min_{0.0f};
    eng::Vec3 max_{0.0f};
};

}  // namespace runmat
