/*
 * Declares a popup that asks a question and reports the answer through callbacks, and its
 * overrides withdraw the frame's close button and the click behind the popup as ways out.
 */
#pragma once
// The toolkit's question popup: a question and up to two buttons. Either
// button destroys the enclosing frame dialog first, then calls its callback.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/dialogs/UIPopup.h"

namespace runmat {

class ConfirmationPopup : public UIPopup {
  public:
    static constexpr const char* Path = "Popups/ConfirmationPopup";
    static constexpr float TextOnlyMinAnchorY = 0.05f;
    static constexpr float TextOnlyMaxAnchorY = 0.95f;

    eng::Ref<CustomButton> btnConfirm;
    eng::Ref<CustomButton> btnCancel;
    eng::Ref<eng::Text> questionText;

    // Width and height are shares of the area around the frame. A width of 0.8 leaves 0.1 free on
    // each side; a height of 0.4 leaves 0.6, which the frame's default centre of 0.4 splits into
    // 0.24 below and 0.36 above.
    float width() override { return 0.8f; }
    float height() override { return 0.4f; }
    bool HasCloseButton() override { return false; }
    // PopUpDialog passes this to its behind-popup button as the interactable flag, so a stray
    // click cannot skip the question.
    bool CloseOnClickBehindPopup() override { return false; }
    std::string GetPopupID() override { return "ConfirmationPopup"; }

    virtual void Init(const std::string& query, const std::string& confirmTextString,
                      const std::string& cancelTextString, std::function<void()> onConfirmed,
                      std::function<void()> onCancelled);
    virtual void InitOneButton(const std::string& query, const std::string& confirmTextString,
                               std::function<void()> onConfirmed);
    virtual void InitOneButton(const std::string& query, const std::string& confirmTextString,
                               int maxFontSize, std::function<void()> onConfirmed);
    virtual void InitNoButton(const std::string& query, std::function<void()> onConfirmed);

  private:
    void DestroyFrame();
};

}  // namespace runmat
