/*
 * Sends pointer and code clicks through Press, so both obey the same checks.
 */
#include "engine/ui/Button.h"

namespace eng {

void Button::OnPointerClick(PointerEventData& e) {
    (void)e;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace eng
