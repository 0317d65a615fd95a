/*
 * Holds an on/off state, negotiates each change with the group and then redraws the views. Clicks
 * and SetIsOn both end in Set, which stores the value, lets the group switch other toggles or
 * refuse, raises onValueChanged and calls UpdateGraphics. Enabling and disabling only add the
 * toggle to the group's list or take it out, while m_Group keeps the membership in between.
 */
#include "uikit/buttons/ToggleButton.h"

#include "engine/ui/Image.h"
#include "uikit/buttons/ToggleButtonGroup.h"

namespace runmat {

void ToggleButton::Awake() {
    if (selectedView) {
        if (auto* b = selectedView->GetComponent<eng::Button>()) {
            selectedButton = b;
            b->onClick.AddListener(this, [this] { Set(!isOn(), true); });
        }
    }
    if (deselectedView) {
        if (auto* b = deselectedView->GetComponent<eng::Button>()) {
            deselectedButton = b;
            b->onClick.AddListener(this, [this] { Set(!isOn(), true); });
        }
    }
}

void ToggleButton::OnEnable() {
    // m_Group already equals the group passed, so this registers the toggle without
    // NotifyToggleOn, even when it is on.
    SetToggleGroup(m_Group.get(), false);
    // The value equals the stored one, so no event is sent and only the views are refreshed.
    Set(m_IsOn, true);
}

void ToggleButton::OnDisable() {
    // Passing false leaves m_Group set, which lets the next OnEnable register with the same group.
    SetToggleGroup(nullptr, false);
}

void ToggleButton::Set(bool value, bool sendEvents) {
    if (value != m_IsOn) {
        // Must be stored before the group is told, because AnyTogglesOn reads it. Say A is on and
        // B is clicked in a group that forbids switching off: B becomes on, NotifyToggleOn(B)
        // calls A.Set(false, true), A finds B on and so stays off, and B's own
        // onValueChanged(true) comes last.
        m_IsOn = value;
        if (m_Group) {
            if (m_IsOn) {
                m_Group->NotifyToggleOn(this);
            } else if (!m_Group->AnyTogglesOn() && !m_Group->allowSwitchOff()) {
                // This was the last toggle on and the group needs one, so the change is undone;
                // onValueChanged then carries true, not the requested false.
                m_IsOn = true;
                m_Group->NotifyToggleOn(this);
            } else if (m_Group->allowSwitchOff()) {
                m_Group->NotifyToggleOff(this);
            }
        }
        if (sendEvents) onValueChanged.Invoke(m_IsOn);
    }
    UpdateGraphics();
}

void ToggleButton::UpdateGraphics() {
    if (toggleButtonMode == ToggleButtonMode::SceneObject) {
        eng::RectTransform* show = m_IsOn ? selectedView.get() : deselectedView.get();
        eng::RectTransform* hide = m_IsOn ? deselectedView.get() : selectedView.get();
        if (show) show->gameObject().SetActive(true);
        // When both fields name the same view, it must stay visible.
        if (hide && hide != show) hide->gameObject().SetActive(false);
        return;
    }
    if (selectedButton) {
        // Sprite mode works on the selected view's button alone; the button's own Image stands in
        // when its target graphic is not one.
        auto* image = dynamic_cast<eng::Image*>(selectedButton->targetGraphic());
        if (!image) image = selectedButton->GetComponent<eng::Image>();
        if (image) image->SetOverrideSprite(m_IsOn ? selectedSprite : nullptr);
        if (eng::Text* label = selectedButtonLabel())
            label->SetText(m_IsOn ? selectedLabelText : deselectedLabelText);
    }
}

bool ToggleButton::interactable() const {
    if (selectedButton && !selectedButton->interactable()) return false;
    // A missing button does not block, so a toggle without buttons counts as interactable.
    return !deselectedButton || deselectedButton->interactable();
}

void ToggleButton::SetInteractable(bool value) {
    if (selectedButton) selectedButton->SetInteractable(value);
    if (deselectedButton) deselectedButton->SetInteractable(value);
}

// The setter stores the group before SetToggleGroup runs, so SetToggleGroup
// sees no change and does not notify; the old group is left here first, so
// that a toggle moved to another group is not left registered in both.
void ToggleButton::SetGroup(ToggleButtonGroup* group) {
    if (m_Group && m_Group != group) m_Group->UnregisterToggle(this);
    m_Group = group;
    SetToggleGroup(group, true);
}

void ToggleButton::SetToggleGroup(ToggleButtonGroup* newGroup, bool setMemberValue) {
    // Read before m_Group is overwritten, as the check below compares the old group with the new
    // one.
    ToggleButtonGroup* old = m_Group.get();
    if (m_Group) m_Group->UnregisterToggle(this);
    if (setMemberValue) m_Group = newGroup;
    if (newGroup && isActiveAndEnabled()) newGroup->RegisterToggle(this);
    if (newGroup && newGroup != old && m_IsOn && isActiveAndEnabled())
        newGroup->NotifyToggleOn(this);
}

eng::Text* ToggleButton::selectedButtonLabel() {
    if (!selectedView) return nullptr;
    if (!m_SelectedButtonLabel)
        m_SelectedButtonLabel = selectedView->GetComponentInChildren<eng::Text>(true);
    return m_SelectedButtonLabel.get();
}

eng::Text* ToggleButton::deselectedButtonLabel() {
    if (!deselectedView) return nullptr;
    if (!m_DeselectedButtonLabel)
        m_DeselectedButtonLabel = deselectedView->GetComponentInChildren<eng::Text>(true);
    return m_DeselectedButtonLabel.get();
}

void ToggleButton::SetLabels(const std::string& onLabel, const std::string& offLabel) {
    selectedLabelText = onLabel;
    deselectedLabelText = offLabel;
    if (eng::Text* on = selectedButtonLabel()) on->SetText(onLabel);
    if (eng::Text* off = deselectedButtonLabel()) off->SetText(offLabel);
}

void ToggleButton::SetAllLabels(const std::string& labelText) {
    SetLabels(labelText, labelText);
}

}  // namespace runmat
