/*
 * Opens popups inside a frame dialog that is created anew for each request. The frame path comes
 * from the caller or from the popup's own template, then any open frame is closed, the new one is
 * prepared, and the popup is opened in it. Failures to find a template or a frame are thrown.
 */
#include "uikit/dialogs/GameShared.h"

#include "engine/core/World.h"

namespace runmat {

TemplatePool& GameShared::templatePool() {
    static TemplatePool pool;
    return pool;
}

PopUpDialog* GameShared::GetOrOpenPopupDialog(const std::string& popupDialogPath) {
    auto it = dialogs.find(PopUpDialog::PopupDialogID);
    // A frame already marked for destruction is skipped, as closing it again would raise Closed a
    // second time.
    if (it != dialogs.end() && it->second && !it->second->gameObject().destroyRequested())
        it->second->CloseImmediate();
    return ShowDialog<PopUpDialog>(popupDialogPath);
}

UIPopup* GameShared::ShowPopupImmediateImpl(const std::string& popupPath,
                                            const std::string* dialogPath, bool withoutBackground) {
    std::string framePath;
    if (dialogPath) {
        framePath = *dialogPath;
    } else {
        // Only the prototype is read here, so an unknown popup path throws before the open frame
        // is touched.
        eng::SceneObject* proto = templatePool().LoadTemplate(world(), popupPath);
        UIPopup* tpl = proto ? proto->GetComponent<UIPopup>() : nullptr;
        if (!tpl) throw std::runtime_error("no popup template at \"" + popupPath + "\"");
        framePath = tpl->popupDialogTemplatePath();
    }
    PopUpDialog* dialog = GetOrOpenPopupDialog(framePath);
    if (!dialog)
        throw std::runtime_error("the popup frame at \"" + framePath + "\" is not a PopUpDialog");
    dialog->InitDependencies();
    while (dialog->childPopup())
        dialog = dialog->childPopup();
    return dialog->OpenPopupImmediate(popupPath, withoutBackground);
}

}  // namespace runmat
