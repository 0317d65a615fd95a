/*
 * Fills a question popup and wires its buttons so that either answer also removes the dialog
 * around it. The one-button and no-button variants first hide or adjust parts and then go through
 * Init, which does all the wiring. Hidden buttons are not shown again by Init.
 */
#include "uikit/dialogs/ConfirmationPopup.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "uikit/dialogs/PopUpDialog.h"

namespace runmat {

void ConfirmationPopup::DestroyFrame() {
    // Destroys the whole enclosing PopUpDialog, not just this component's object; without such a
    // parent nothing happens.
    if (auto* dialog = GetComponentInParent<PopUpDialog>()) world().Destroy(&dialog->gameObject());
}

void ConfirmationPopup::Init(const std::string& query, const std::string& confirmTextString,
                             const std::string& cancelTextString, std::function<void()> onConfirmed,
                             std::function<void()> onCancelled) {
    if (questionText) questionText->SetText(query);
    if (btnCancel) {
        btnCancel->SetLabelText(cancelTextString);
        // Init may run again on the same popup, so callbacks from an earlier call must be dropped
        // or one click would run both sets.
        btnCancel->onClick.RemoveAllListeners();
        btnCancel->onClick.AddListener(this, [this] { DestroyFrame(); });
        if (onCancelled) btnCancel->onClick.AddListener(std::move(onCancelled));
    }
    if (btnConfirm) {
        btnConfirm->SetLabelText(confirmTextString);
        btnConfirm->onClick.RemoveAllListeners();
        btnConfirm->onClick.AddListener(this, [this, onConfirmed = std::move(onConfirmed)] {
            // The dialog's destruction is requested before the callback runs, and a null callback
            // simply closes the popup.
            DestroyFrame();
            if (onConfirmed) onConfirmed();
        });
    }
}

void ConfirmationPopup::InitOneButton(const std::string& query,
                                      const std::string& confirmTextString,
                                      std::function<void()> onConfirmed) {
    if (btnCancel) btnCancel->gameObject().SetActive(false);
    // The empty cancel label and null callback go to the button hidden above.
    Init(query, confirmTextString, "", std::move(onConfirmed), nullptr);
}

void ConfirmationPopup::InitOneButton(const std::string& query,
                                      const std::string& confirmTextString, int maxFontSize,
                                      std::function<void()> onConfirmed) {
    // The size limit is set before the shared path fills in the text.
    if (questionText) questionText->SetResizeTextMaxSize(maxFontSize);
    InitOneButton(query, confirmTextString, std::move(onConfirmed));
}

void ConfirmationPopup::InitNoButton(const std::string& query, std::function<void()> onConfirmed) {
    if (btnCancel) btnCancel->gameObject().SetActive(false);
    if (btnConfirm) btnConfirm->gameObject().SetActive(false);
    if (questionText) {
        if (auto* rt = dynamic_cast<eng::RectTransform*>(&questionText->transform())) {
            // Only the vertical anchors move, to use the room left by the hidden buttons; the
            // horizontal ones keep their template values.
            rt->SetAnchorMin({rt->anchorMin().x, TextOnlyMinAnchorY});
            rt->SetAnchorMax({rt->anchorMax().x, TextOnlyMaxAnchorY});
        }
    }
    // onConfirmed is still attached to btnConfirm's click, although that button is hidden.
    Init(query, "", "", std::move(onConfirmed), nullptr);
}

}  // namespace runmat
