/*
 * Opens dialogs from templates and tracks them by id. ShowDialogImpl either shows a live dialog
 * again or clones the template, records the clone and subscribes to its Closed event; that event
 * leads to CloseDialog, which forgets and destroys the dialog.
 */
#include "uikit/dialogs/AbstractRootUI.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace runmat {

UIDialog* AbstractRootUI::ShowDialogImpl(const std::string& path, bool& created) {
    created = false;
    eng::SceneObject* proto = GetTemplatePool().LoadTemplate(world(), path);
    UIDialog* protoDialog = proto ? proto->GetComponent<UIDialog>() : nullptr;
    if (!protoDialog) throw std::runtime_error("no dialog template at \"" + path + "\"");
    // The id comes from the template itself, so a live dialog is found before anything is cloned.
    std::string id = protoDialog->GetDialogID();
    // An entry whose object is gone or already due for destruction does not count; a new dialog
    // then takes its place in the map.
    if (auto it = dialogs.find(id);
        it != dialogs.end() && it->second && !it->second->gameObject().destroyRequested()) {
        it->second->Show();
        return it->second.get();
    }
    if (!dialogHuds) throw std::runtime_error("the dialog root has no dialog container");
    eng::SceneObject* clone = world().Instantiate(*proto, &dialogHuds->transform());
    UIDialog* dialog = clone ? clone->GetComponent<UIDialog>() : nullptr;
    if (!dialog) throw std::runtime_error("the dialog template at \"" + path + "\" did not build");
    clone->transform().SetAsLastSibling();
    dialogs[dialog->GetDialogID()] = dialog;
    // The dialog's handler may run after this root is destroyed, hence a checked Ref and not a
    // bare pointer.
    eng::Ref<AbstractRootUI> self(this);
    dialog->Closed.Add([self](const std::string& closedId) {
        if (self) self->CloseDialog(closedId);
    });
    created = true;
    return dialog;
}

void AbstractRootUI::CloseDialog(const std::string& dialogId) {
    if (dialogId.empty()) return;
    auto it = dialogs.find(dialogId);
    if (it == dialogs.end()) return;
    // Copied before the erase, which destroys the map's reference. Erasing before Destroy means
    // that a nested close of the same id finds nothing.
    eng::Ref<UIDialog> dialog = it->second;
    dialogs.erase(it);
    if (!dialog) return;
    try {
        world().Destroy(&dialog->gameObject());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Dialog close error: ") + e.what());
    }
}

void AbstractRootUI::CloseAll() {
    if (dialogHuds) {
        for (UIDialog* d : dialogHuds->GetComponentsInChildren<UIDialog>()) {
            eng::Ref<UIDialog> keep(d);
            if (keep) keep->Close();
        }
    }
    // Drops entries that closing did not remove, such as dialogs outside the container.
    dialogs.clear();
}

float AbstractRootUI::GetCanvasWidth() const {
    return canvasRectTransform ? canvasRectTransform->sizeDelta().x : 0.0f;
}

float AbstractRootUI::GetCanvasHeight() const {
    return canvasRectTransform ? canvasRectTransform->sizeDelta().y : 0.0f;
}

}  // namespace runmat
