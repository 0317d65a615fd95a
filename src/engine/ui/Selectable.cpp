/*
 * Reduces pointer, selection and interactable flags to one SelectionState and shows it as a tint
 * on the target graphic. The event hooks each update a flag and then re-evaluate, so the state is
 * derived on demand and never stored. Enabling applies the current state, and disabling clears the
 * pointer and selection flags.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace eng {

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (on == interactable_) return;
    interactable_ = on;
    // The selection is given up only if the event system still points at this object, so another
    // control's selection stays untouched.
    if (!on && hasSelection_) {
        if (auto* es = world().GetSystem<EventSystem>();
            es && es->currentSelectedGameObject() == &gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    // While inactive nothing is drawn here; OnEnable applies the new state later.
    if (isActiveAndEnabled()) EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority: a control that is held, selected and hovered reports
// Pressed, and once released it reports Selected, not Highlighted.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    (void)instant;
    if (transition != Transition::ColorTint || !targetGraphic_) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    // The tint multiplies the graphic's own colour in the renderer.
    targetGraphic_->canvasRenderer().color = tint * colors.colorMultiplier;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    (void)e;
    if (IsInteractable()) EventSystem::Get(world()).SetSelectedGameObject(&gameObject());
    // Recorded even when not interactable, since Disabled outranks it in currentSelectionState.
    pointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    (void)e;
    pointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    (void)e;
    pointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData& e) {
    (void)e;
    pointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnEnable() {
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    hasSelection_ = false;
    // Normal is passed directly because currentSelectionState could still answer Disabled here.
    DoStateTransition(SelectionState::Normal, true);
}

}  // namespace eng
