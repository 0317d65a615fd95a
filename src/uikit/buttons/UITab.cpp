/*
 * Copies the toggle's state into shouldBeActive and brings the object's own active flag into line
 * with it. Start subscribes to the toggle, and later changes arrive through OnTabChangedState.
 */
#include "uikit/buttons/UITab.h"

#include "uikit/buttons/ToggleButton.h"

namespace runmat {

void UITab::Start() {
    if (m_openTabButton) {
        m_openTabButton->onValueChanged.AddListener(this,
                                                    [this](bool on) { OnTabChangedState(on); });
        shouldBeActive = m_openTabButton->isOn();
    }
    initialized = true;
    UpdateActiveState();
}

void UITab::OnEnable() {
    // The first OnEnable comes before Start, which does the initial update itself.
    if (!initialized || !m_openTabButton) return;
    shouldBeActive = m_openTabButton->isOn();
    UpdateActiveState();
}

void UITab::OnTabChangedState(bool newState) {
    shouldBeActive = newState;
    UpdateActiveState();
}

void UITab::UpdateActiveState() {
    // Returning here keeps onActivated to real changes.
    if (gameObject().activeSelf() == shouldBeActive) return;
    gameObject().SetActive(shouldBeActive);
    onActivated.Invoke();
}

void UITab::SetOpenTabButton(ToggleButton* button) {
    m_openTabButton = button;
    shouldBeActive = button && button->isOn();
    // A routine cannot run on an inactive object; then the update is at once.
    if (isActiveAndEnabled())
        StartRoutine(UpdateAtEndOfFrame());
    else
        UpdateActiveState();
}

eng::Routine UITab::UpdateAtEndOfFrame() {
    // shouldBeActive is read after the wait, so the last value set during the frame wins.
    co_await eng::EndOfFrame();
    UpdateActiveState();
}

}  // namespace runmat
