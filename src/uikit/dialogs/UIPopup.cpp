/*
 * Keeps a popup's list of close actions and runs it on closing, which is how the enclosing frame
 * learns that it should close too. The popup does not destroy itself here.
 */
#include "uikit/dialogs/UIPopup.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "uikit/dialogs/PopUpDialog.h"

namespace runmat {

UIPopup::ActionId UIPopup::AddCloseAction(std::function<void()> action) {
    // Counting up before use makes the first id 1, leaving 0 free to mean no action.
    ActionId id = ++nextActionId_;
    OnClosedActions.push_back({id, std::move(action)});
    return id;
}

void UIPopup::RemoveCloseAction(ActionId id) {
    auto it = std::find_if(OnClosedActions.begin(), OnClosedActions.end(),
                           [id](const CloseAction& a) { return a.id == id; });
    if (it != OnClosedActions.end()) OnClosedActions.erase(it);
}

void UIPopup::OnBehindPopupClicked() {
    if (CanBeClosed()) Close();
}

void UIPopup::Close() {
    // The list is taken out first, so actions may add or remove entries without upsetting the
    // loop, and closing again does not repeat them.
    auto actions = std::move(OnClosedActions);
    OnClosedActions.clear();
    for (auto& action : actions) {
        if (!action.fn) continue;
        try {
            action.fn();
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("Popup close error: ") + e.what());
        }
    }
    StopAllRoutines();
}

void UIPopup::UpdateTitle() {
    if (updateTitleCallback) updateTitleCallback();
}

void UIPopup::DestroyClose() {
    if (auto* dialog = GetComponentInParent<PopUpDialog>()) world().Destroy(&dialog->gameObject());
}

}  // namespace runmat
