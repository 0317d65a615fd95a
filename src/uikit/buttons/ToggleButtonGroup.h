#pragma once
// Makes its registered toggles mutually exclusive (at most one on; exactly
// one unless allowSwitchOff). Toggles register while enabled and are kept in
// the order of their objects among their siblings; onMemberChanged reports
// the index of the toggle switched on, or -1.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace runmat {

class ToggleButton;

class ToggleButtonGroup : public eng::Behaviour {
  public:
    bool m_AllowSwitchOff = false;
    eng::ListenerList<int> onMemberChanged;

    bool allowSwitchOff() const { return m_AllowSwitchOff; }
    void SetAllowSwitchOff(bool v) { m_AllowSwitchOff = v; }
    int toggleCount() const { return static_cast<int>(m_Toggles.size()); }

    void RegisterToggle(ToggleButton* toggle);
    void UnregisterToggle(ToggleButton* toggle);
    bool AnyTogglesOn() const;
    void NotifyToggleOn(ToggleButton* toggle);
    void NotifyToggleOff(ToggleButton* toggle);
    void SetAllTogglesOff();
    void SetToggleOn(int toggleIndex, bool sendEvents);
    void HideAllToggles();
    void HideUninteractableToggles();
    ToggleButton* GetToggleButtonByIndex(int index) const;
    void SetToggleAllLabels(int toggleIndex, const std::string& labelText);
    std::vector<ToggleButton*> ActiveToggles() const;
    void SortToggles();

  private:
    std::vector<eng::Ref<ToggleButton>> m_Toggles;
};

}  // namespace runmat
