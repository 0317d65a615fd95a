#pragma once
// Shows its own object only while a given toggle is on, raising onActivated
// whenever it switches itself on or off.

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"

namespace runmat {

class ToggleButton;

class UITab : public eng::Behaviour {
  public:
    eng::Ref<ToggleButton> m_openTabButton;
    bool initialized = false;
    bool shouldBeActive = false;
    eng::ListenerList<> onActivated;

    ToggleButton* openTabButton() const { return m_openTabButton.get(); }
    void SetOpenTabButton(ToggleButton* button);

    void Start() override;
    void OnEnable() override;
    virtual void OnTabChangedState(bool newState);
    virtual void UpdateActiveState();

  private:
    eng::Routine UpdateAtEndOfFrame();
};

}  // namespace runmat
