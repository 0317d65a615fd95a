/*
 * Splits pointer handling by whether the button is interactable: the engine Button handles the
 * event if so, otherwise the game's own events are raised. DoStateTransition runs the engine's
 * transition first and then broadcasts the simplified state, so listeners hear of a state after
 * the engine has been told.
 */
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void CustomButton::SetLabelText(const std::string& label) {
    if (m_ButtonLabel) m_ButtonLabel->SetText(label);
}

void CustomButton::OnPointerClick(eng::PointerEventData& e) {
    if (interactable()) {
        eng::Button::OnPointerClick(e);
        return;
    }
    onDisabledClick.Invoke();
}

void CustomButton::OnPointerDown(eng::PointerEventData& e) {
    if (interactable()) {
        eng::Button::OnPointerDown(e);
        return;
    }
    // The engine's transition is bypassed here, so only onStateChanged reports this state, and
    // OnPointerUp has to end it.
    onStateChanged.Invoke(ButtonSelectionState::DisabledPressed);
}

void CustomButton::OnPointerUp(eng::PointerEventData& e) {
    if (interactable()) {
        eng::Button::OnPointerUp(e);
        return;
    }
    // Sends the current state again to move listeners on from DisabledPressed, normally back to
    // Disabled.
    DoStateTransition(currentSelectionState(), false);
}

void CustomButton::DoStateTransition(eng::SelectionState state, bool instant) {
    eng::Button::DoStateTransition(state, instant);
    switch (state) {
        case eng::SelectionState::Normal:
        // Selected is reported as Normal, so listeners see no separate look for a button that
        // merely holds the selection.
        case eng::SelectionState::Selected:
            onStateChanged.Invoke(ButtonSelectionState::Normal);
            return;
        case eng::SelectionState::Highlighted:
            onStateChanged.Invoke(ButtonSelectionState::Highlighted);
            return;
        case eng::SelectionState::Pressed:
            onStateChanged.Invoke(ButtonSelectionState::Pressed);
            return;
        case eng::SelectionState::Disabled:
            onStateChanged.Invoke(ButtonSelectionState::Disabled);
            return;
    }
}

void PointerEventCustomButton::OnPointerDown(eng::PointerEventData& e) {
    CustomButton::OnPointerDown(e);
    onPointerDown.Invoke();
}

void PointerEventCustomButton::OnPointerUp(eng::PointerEventData& e) {
    CustomButton::OnPointerUp(e);
    onPointerUp.Invoke();
}

}  // namespace runmat
