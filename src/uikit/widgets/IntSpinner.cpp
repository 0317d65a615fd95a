/*
 * Steps an integer within a range by two buttons, either once per tap or repeatedly while held. A
 * press starts ScrollSpinner, which waits before its first step; a release before that counts as a
 * tap and is handled in OnPointerUp. Both routes change the number through SetValue, which checks
 * the range, updates the text, tells listeners and refreshes the buttons. isScrolling_ tells the
 * release which of the two it is ending.
 */
#include "uikit/widgets/IntSpinner.h"

#include <algorithm>
#include <string>

#include "engine/ui/EventTrigger.h"

namespace runmat {

// A button goes dead at its limit unless loop is set, since a looping spinner can wrap from there.
void IntSpinner::RefreshButtons() {
    if (reduceValueButton) reduceValueButton->SetInteractable(m_MinValue < m_Value || loop);
    if (increaseValueButton) increaseValueButton->SetInteractable(m_Value < m_MaxValue || loop);
}

// Rejects an unchanged or out-of-range number instead of clamping it. Listeners run after the
// value and text are updated, and the buttons are refreshed even on a rejection.
bool IntSpinner::SetValue(int newValue, bool invokeCallbacks) {
    bool accepted = newValue != m_Value && newValue >= m_MinValue && newValue <= m_MaxValue;
    if (accepted) {
        m_Value = newValue;
        DisplayValue();
        if (invokeCallbacks) onValueChanged.Invoke(m_Value);
    }
    RefreshButtons();
    return accepted;
}

void IntSpinner::DisplayValue() {
    if (valueDisplay) valueDisplay->SetText(std::to_string(m_Value));
}

void IntSpinner::SetMinValue(int v) {
    if (m_Value < v) SetValue(v, true);
    m_MinValue = v;
}

void IntSpinner::SetMaxValue(int v) {
    if (v < m_Value) SetValue(v, true);
    m_MaxValue = v;
}

// Lasts until the next RefreshButtons, which EnableEditing and each SetValue call run.
void IntSpinner::DisableEditing() {
    if (reduceValueButton) reduceValueButton->SetInteractable(false);
    if (increaseValueButton) increaseValueButton->SetInteractable(false);
}

void IntSpinner::EnableEditing() {
    RefreshButtons();
}

void IntSpinner::EndScrolling() {
    if (scrollRoutine_) StopRoutine(scrollRoutine_);
    scrollRoutine_ = {};
    isScrolling_ = false;
}

void IntSpinner::OnEnable() {
    AddListeners();
}

void IntSpinner::Start() {
    // The upper bound is raised to the minimum if the range is reversed, because std::clamp is
    // undefined when its bounds are out of order.
    m_Value = std::clamp(m_Value, m_MinValue, std::max(m_MinValue, m_MaxValue));
    SetValue(m_Value, false);
}

void IntSpinner::AddListeners() {
    // OnEnable runs again each time the component is enabled, and wiring twice would make one tap
    // count as two.
    if (listenersAdded_) return;
    listenersAdded_ = true;
    auto wire = [this](eng::Button* button, bool raise) {
        if (!button) return;
        auto* trigger = button->GetComponent<eng::EventTrigger>();
        if (!trigger) trigger = button->gameObject().AddComponent<eng::EventTrigger>();
        trigger->EntryFor(eng::EventTriggerType::PointerDown)
            .callback.AddListener(this,
                                  [this, raise](eng::PointerEventData&) { OnPointerDown(raise); });
        trigger->EntryFor(eng::EventTriggerType::PointerUp)
            .callback.AddListener(this,
                                  [this, raise](eng::PointerEventData&) { OnPointerUp(raise); });
    };
    wire(reduceValueButton.get(), false);
    wire(increaseValueButton.get(), true);
}

void IntSpinner::OnPointerDown(bool raise) {
    if (scrollRoutine_) StopRoutine(scrollRoutine_);
    scrollRoutine_ = {};
    // A looping spinner does not scroll when held; it steps on release.
    if (!loop) scrollRoutine_ = StartRoutine(ScrollSpinner(raise));
}

// After a scroll the release adds no step. A tap moves by increment and wraps to the opposite
// limit if it would pass the end: in a range of 0 to 10, 9 plus an increment of 5 gives 0 with
// loop and stays 9 without. EndScrolling comes last because it clears the flag tested here.
void IntSpinner::OnPointerUp(bool raise) {
    if (!isScrolling_) {
        if (raise) {
            int n = m_Value + increment;
            if (n <= m_MaxValue)
                SetValue(n, true);
            else if (loop)
                SetValue(m_MinValue, true);
        } else {
            int n = m_Value - increment;
            if (n >= m_MinValue)
                SetValue(n, true);
            else if (loop)
                SetValue(m_MaxValue, true);
        }
    }
    EndScrolling();
}

// Moves by 1 whatever increment is, pausing between steps; 10 changes per second would mean 0.1 s.
// On reaching a limit it ends with isScrolling_ still set, so the release that follows is not
// taken for a tap.
eng::Routine IntSpinner::ScrollSpinner(bool raise) {
    co_await eng::Wait(ScrollDelay);
    isScrolling_ = true;
    int direction = raise ? 1 : -1;
    while (true) {
        if ((raise && m_Value >= m_MaxValue) || (!raise && m_Value <= m_MinValue)) co_return;
        SetValue(m_Value + direction, true);
        co_await eng::Wait(1.0 / MaxChangesPerSecond);
    }
}

}  // namespace runmat
