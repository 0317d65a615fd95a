#pragma once
// The game's button: the engine Button plus a broadcast of a simplified
// selection state (onStateChanged, which ButtonTransitionAsset turns into a
// look), an event for clicks on a disabled button and an optional label.
// Wired by templates in content/; game code calls SetLabelText.

#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/ButtonSelectionState.h"

namespace runmat {

class CustomButton : public eng::Button {
  public:
    eng::Ref<eng::Text> m_ButtonLabel;
    eng::Text* buttonLabel() const { return m_ButtonLabel.get(); }

    eng::ListenerList<ButtonSelectionState> onStateChanged;
    eng::ListenerList<> onDisabledClick;

    // Nothing when the button has no label.
    void SetLabelText(const std::string& label);

    void OnPointerClick(eng::PointerEventData& e) override;
    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;

  protected:
    void DoStateTransition(eng::SelectionState state, bool instant) override;
};

// A CustomButton that also reports plain pointer down and up (also while it
// is not interactable).
class PointerEventCustomButton : public CustomButton {
  public:
    eng::ListenerList<> onPointerDown;
    eng::ListenerList<> onPointerUp;

    void OnPointerDown(eng::PointerEventData& e) override;
    void OnPointerUp(eng::PointerEventData& e) override;
};

}  // namespace runmat
