/*
 * Keeps icon and toggle in step: Awake routes toggle changes into SetState, which the popup also
 * calls to show the saved value.
 */
#include "screens/settings/UIOption.h"

#include "uikit/buttons/SpriteOverrider.h"
#include "uikit/buttons/ToggleButton.h"

namespace runmat {

void UIOption::Awake() {
    if (optionToggle)
        optionToggle->onValueChanged.AddListener(this, [this](bool on) { SetState(on); });
}

void UIOption::SetState(bool state) {
    if (iconOverrider) iconOverrider->SetUseOverrideSprite(!state);
    if (optionToggle) optionToggle->SetIsOn(state);
}

bool UIOption::state() const {
    // A missing toggle reads as off.
    return optionToggle && optionToggle->isOn();
}

}  // namespace runmat
