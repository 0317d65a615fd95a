#pragma once
// Edits an integer between a minimum and a maximum with decrease and
// increase buttons and a label: a tap changes it by `increment` on release,
// holding a button for a second repeats single steps nine times a second
// until the limit or the release; `loop` wraps at the ends (and turns
// holding off).

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace runmat {

class IntSpinner : public eng::Behaviour {
  public:
    static constexpr float ScrollDelay = 1.0f;
    static constexpr int MaxChangesPerSecond = 9;

    int m_MinValue = 0;
    int m_MaxValue = 10;
    int m_Value = 0;
    eng::Ref<eng::Button> reduceValueButton;
    eng::Ref<eng::Button> increaseValueButton;
    eng::Ref<eng::Text> valueDisplay;
    int increment = 1;
    bool loop = false;

    eng::ListenerList<int> onValueChanged;

    int minValue() const { return m_MinValue; }
    void SetMinValue(int v);
    int maxValue() const { return m_MaxValue; }
    void SetMaxValue(int v);
    int value() const { return m_Value; }
    bool isScrolling() const { return isScrolling_; }

    virtual bool SetValue(int newValue, bool invokeCallbacks);
    virtual void DisplayValue();
    void DisableEditing();
    void EnableEditing();
    void ToggleInteractable(bool flag) { flag ? EnableEditing() : DisableEditing(); }
    void EndScrolling();

    void OnEnable() override;
    void Start() override;

  private:
    void AddListeners();
    void RefreshButtons();
    void OnPointerDown(bool raise);
    void OnPointerUp(bool raise);
    eng::Routine ScrollSpinner(bool raise);

    eng::RoutineHandle scrollRoutine_;
    bool listenersAdded_ = false;
    bool isScrolling_ = false;
};

}  // namespace runmat
