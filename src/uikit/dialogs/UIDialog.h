#pragma once
// Base of every dialog: shown and hidden by its object's active flag, closed
// by destroying or hiding it (IsCloseByDestroy), raising Closed with its id
// at the end of every close. Dialogs made by AbstractRootUI::ShowDialog are
// destroyed and forgotten by the root when they close.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace runmat {

class UIDialog : public eng::Behaviour {
  public:
    eng::Event<const std::string&> Closed;

    virtual bool IsCloseByDestroy() = 0;
    virtual std::string GetDialogID() = 0;
    virtual void Reset() {}
    virtual void Close() { CloseImmediate(); }
    virtual void OnClosed() {}

    void Show();
    void Hide();
    bool IsHidden() const;
    void CloseImmediate();
    // Closes when Escape was released this frame; call it from Update.
    void CheckForEscKey();

    void OnDestroy() override { Closed.Clear(); }
};

}  // namespace runmat
