#pragma once
// The concrete dialog root the game controller derives from: one template
// cache shared by every instance, typed dialog lookup, and popups shown in a
// fresh popup frame dialog (any frame open before is closed at once, without
// animation and without running its popup's close actions).

#include <string>

#include "uikit/dialogs/AbstractRootUI.h"
#include "uikit/dialogs/PopUpDialog.h"

namespace runmat {

class GameShared : public AbstractRootUI {
  public:
    static TemplatePool& templatePool();
    TemplatePool& GetTemplatePool() override { return templatePool(); }

    template <class T>
    T* GetDialog(const std::string& dialogId) const {
        if (dialogId.empty()) return nullptr;
        auto it = dialogs.find(dialogId);
        if (it == dialogs.end() || !it->second) return nullptr;
        return dynamic_cast<T*>(it->second.get());
    }

    template <class T>
    T* ShowPopupImmediate(const std::string& popupPath, bool withoutBackground) {
        return dynamic_cast<T*>(ShowPopupImmediateImpl(popupPath, nullptr, withoutBackground));
    }
    template <class T>
    T* ShowPopupImmediateWithPopupDialog(const std::string& popupPath,
                                         const std::string& popupDialogPath,
                                         bool withoutBackground) {
        return dynamic_cast<T*>(
            ShowPopupImmediateImpl(popupPath, &popupDialogPath, withoutBackground));
    }
    PopUpDialog* GetOrOpenPopupDialog(const std::string& popupDialogPath);

  private:
    UIPopup* ShowPopupImmediateImpl(const std::string& popupPath, const std::string* dialogPath,
                                    bool withoutBackground);
};

}  // namespace runmat
