#pragma once
// The root of all dialogs: a container under which dialogs are created from
// templates (newest on top), at most one live dialog per id, forgotten when
// it closes. Concrete roots supply the template cache (GameShared).

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "uikit/dialogs/TemplatePool.h"
#include "uikit/dialogs/UIDialog.h"

namespace runmat {

class AbstractRootUI : public eng::Behaviour {
  public:
    eng::Ref<eng::SceneObject> dialogHuds;
    eng::Ref<eng::RectTransform> canvasRectTransform;
    std::map<std::string, eng::Ref<UIDialog>> dialogs;

    virtual TemplatePool& GetTemplatePool() = 0;

    // Shows the dialog of the template at path: the live one with its id
    // again (no callback), or a new one. Throws std::runtime_error when the
    // path names no dialog template. Null when the dialog is not a T.
    template <class T>
    T* ShowDialog(const std::string& path, const std::function<void(T*)>& onShowedDialog = {}) {
        bool created = false;
        UIDialog* d = ShowDialogImpl(path, created);
        T* typed = dynamic_cast<T*>(d);
        if (created && onShowedDialog) onShowedDialog(typed);
        return typed;
    }

    void CloseDialog(const std::string& dialogId);
    void CloseAll();
    float GetCanvasWidth() const;
    float GetCanvasHeight() const;

  private:
    UIDialog* ShowDialogImpl(const std::string& path, bool& created);
};

}  // namespace runmat
