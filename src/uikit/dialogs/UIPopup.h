#pragma once
// Base of every popup: a content panel shown inside a popup frame dialog
// (PopUpDialog), which sizes itself to the popup's width and height, shows
// its title and close button and closes when the popup closes. Close runs
// the popup's close actions in order (a failing one is logged, the rest
// still run).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {
class Sprite;
}

namespace runmat {

class UIPopup : public eng::Behaviour {
  public:
    using ActionId = std::uint64_t;
    struct CloseAction {
        ActionId id;
        std::function<void()> fn;
    };

    // Scene-editor fields.
    std::vector<eng::Ref<eng::RectTransform>> titleObjects;
    std::vector<eng::Ref<eng::RectTransform>> belowPopupObjects;
    std::vector<eng::Ref<eng::RectTransform>> abovePopupObjects;
    std::vector<eng::Ref<eng::Graphic>> maskedBackgroundGraphics;
    std::shared_ptr<eng::Sprite> backgroundImage;

    std::function<void()> updateTitleCallback;
    std::vector<CloseAction> OnClosedActions;

    virtual float width() { return 1.0f; }
    virtual float height() { return 1.0f; }
    virtual float verticalPopupCenter() { return -1.0f; }
    // Returns the id RemoveCloseAction takes.
    virtual ActionId AddCloseAction(std::function<void()> action);
    virtual void RemoveCloseAction(ActionId id);
    virtual void OnBackgroundClicked() {}
    virtual void OnBehindPopupClicked();
    virtual void Close();
    virtual bool CanBeClosed() { return true; }
    virtual std::string GetTitleText() { return ""; }
    virtual std::string GetPopupID() { return ""; }
    virtual std::string popupDialogTemplatePath() { return "Dialogs/PopupDialog"; }
    virtual bool HasCloseButton() { return true; }
    virtual bool CloseOnClickBehindPopup() { return true; }

    void SetUpdateTitleCallback(std::function<void()> action) {
        updateTitleCallback = std::move(action);
    }
    const std::vector<eng::Ref<eng::RectTransform>>& GetTitleObjects() const {
        return titleObjects;
    }
    const std::vector<eng::Ref<eng::RectTransform>>& GetBelowPopupObjects() const {
        return belowPopupObjects;
    }
    const std::vector<eng::Ref<eng::RectTransform>>& GetAbovePopupObjects() const {
        return abovePopupObjects;
    }
    void UpdateTitle();
    // Destroys the enclosing frame dialog without any close event.
    void DestroyClose();

  private:
    ActionId nextActionId_ = 0;
};

}  // namespace runmat
