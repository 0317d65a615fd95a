/*
 * Keeps a sorted list of toggles and enforces exclusivity by calling Set on the others when one
 * goes on. Set calls back into the group through AnyTogglesOn and the Notify methods, and its
 * listeners may change the list, so the loops that call it walk a copy. Indices are positions in
 * the sorted list and can shift whenever a toggle registers or leaves.
 */
#include "uikit/buttons/ToggleButtonGroup.h"

#include <algorithm>

#include "uikit/buttons/ToggleButton.h"

namespace runmat {

void ToggleButtonGroup::SortToggles() {
    // Destroyed toggles must go first, since the comparison dereferences both sides.
    std::erase_if(m_Toggles, [](const eng::Ref<ToggleButton>& t) { return !t; });
    std::stable_sort(m_Toggles.begin(), m_Toggles.end(), [](const auto& a, const auto& b) {
        return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
    });
}

void ToggleButtonGroup::RegisterToggle(ToggleButton* toggle) {
    if (std::find(m_Toggles.begin(), m_Toggles.end(), toggle) == m_Toggles.end())
        m_Toggles.emplace_back(toggle);
    SortToggles();
}

void ToggleButtonGroup::UnregisterToggle(ToggleButton* toggle) {
    auto it = std::find(m_Toggles.begin(), m_Toggles.end(), toggle);
    if (it != m_Toggles.end()) m_Toggles.erase(it);
    SortToggles();
}

bool ToggleButtonGroup::AnyTogglesOn() const {
    return std::any_of(m_Toggles.begin(), m_Toggles.end(),
                       [](const auto& t) { return t && t->isOn(); });
}

void ToggleButtonGroup::NotifyToggleOn(ToggleButton* toggle) {
    auto toggles = m_Toggles;  // Set may unregister or register toggles
    for (auto& t : toggles) {
        // If switching off is allowed, each toggle that goes off here reports -1 through
        // NotifyToggleOff. Moving from toggle 0 to toggle 2 thus raises onMemberChanged(-1) and
        // then onMemberChanged(2).
        if (t && t.get() != toggle) t->Set(false, true);
    }
    // Looked up after the loop because listeners may have reordered the list; an unregistered
    // toggle gives -1.
    auto it = std::find(m_Toggles.begin(), m_Toggles.end(), toggle);
    onMemberChanged.Invoke(it == m_Toggles.end() ? -1 : static_cast<int>(it - m_Toggles.begin()));
}

void ToggleButtonGroup::NotifyToggleOff(ToggleButton* toggle) {
    (void)toggle;
    if (m_AllowSwitchOff) onMemberChanged.Invoke(-1);
}

void ToggleButtonGroup::SetAllTogglesOff() {
    bool old = m_AllowSwitchOff;
    // Without this, Set would turn the last toggle straight back on.
    m_AllowSwitchOff = true;
    auto toggles = m_Toggles;
    for (auto& t : toggles) {
        if (t) t->Set(false, true);
    }
    m_AllowSwitchOff = old;
    onMemberChanged.Invoke(-1);
}

void ToggleButtonGroup::SetToggleOn(int index, bool sendEvents) {
    if (index < 0 || index >= toggleCount() || !m_Toggles[index]) return;
    // A copy of the reference, as SetGroup below removes and reinserts the list entry.
    eng::Ref<ToggleButton> toggle = m_Toggles[index];
    if (sendEvents) {
        toggle->Set(true, true);
        return;
    }
    // Outside the group, Set(true, false) cannot reach NotifyToggleOn; SetGroup(this) then
    // registers the toggle again without notifying.
    toggle->SetGroup(nullptr);
    toggle->Set(true, false);
    toggle->SetGroup(this);
    auto toggles = m_Toggles;
    for (auto& t : toggles) {
        // Done last, so that the chosen toggle is already on and the others are not flipped back.
        if (t && t != toggle) t->Set(false, false);
    }
}

void ToggleButtonGroup::HideAllToggles() {
    for (int i = toggleCount() - 1; i >= 0; --i) {
        // Deactivating a toggle can unregister it through OnDisable. Going backwards keeps the
        // lower indices valid, and the bound is checked again in case more than one entry has
        // gone.
        if (i < toggleCount() && m_Toggles[i]) m_Toggles[i]->gameObject().SetActive(false);
    }
}

void ToggleButtonGroup::HideUninteractableToggles() {
    for (int i = toggleCount() - 1; i >= 0; --i) {
        if (i < toggleCount() && m_Toggles[i] && !m_Toggles[i]->interactable())
            m_Toggles[i]->gameObject().SetActive(false);
    }
}

ToggleButton* ToggleButtonGroup::GetToggleButtonByIndex(int index) const {
    if (index < 0 || index >= toggleCount()) return nullptr;
    return m_Toggles[index].get();
}

void ToggleButtonGroup::SetToggleAllLabels(int index, const std::string& labelText) {
    if (ToggleButton* t = GetToggleButtonByIndex(index)) t->SetAllLabels(labelText);
}

// Lists the registered toggles that still exist, whether they are on or off.
std::vector<ToggleButton*> ToggleButtonGroup::ActiveToggles() const {
    std::vector<ToggleButton*> out;
    for (const auto& t : m_Toggles) {
        if (t) out.push_back(t.get());
    }
    return out;
}

}  // namespace runmat
