/*
 * Shows, hides and closes a dialog through its object, leaving one already marked for destruction
 * unchanged. Closing first destroys or hides the object, then calls OnClosed, and last notifies
 * listeners.
 */
#include "uikit/dialogs/UIDialog.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"

namespace runmat {

void UIDialog::Show() {
    if (!gameObject().destroyRequested()) gameObject().SetActive(true);
}

void UIDialog::Hide() {
    if (!gameObject().destroyRequested()) gameObject().SetActive(false);
}

bool UIDialog::IsHidden() const {
    return !gameObject().destroyRequested() && !gameObject().activeSelf();
}

void UIDialog::CloseImmediate() {
    bool alive = !gameObject().destroyRequested();
    if (alive && IsCloseByDestroy()) {
        try {
            world().Destroy(&gameObject());
        } catch (const std::exception& e) {
            eng::Log::Exception(e);
        }
    } else {
        // Does nothing for an object already being destroyed.
        Hide();
    }
    OnClosed();
    if (!Closed.empty()) Closed.Raise(GetDialogID());
}

void UIDialog::CheckForEscKey() {
    if (eng::EventSystem::Get(world()).WasKeyReleasedThisFrame(eng::UIKey::Escape)) Close();
}

}  // namespace runmat
