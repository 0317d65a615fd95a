#pragma once
// A two-state button, shown by swapping two views (SceneObject mode) or by
// swapping the selected view's sprite and label (Sprite mode). In a
// ToggleButtonGroup it takes part in the group's mutual exclusion while it
// is enabled. Clicking either view's button flips it.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
class Sprite;
}

#include "uikit/buttons/ToggleButtonGroup.h"

namespace runmat {

enum class ToggleButtonMode { SceneObject = 0, Sprite = 1 };

class ToggleButton : public eng::Behaviour {
  public:
    // Scene-editor fields.
    ToggleButtonMode toggleButtonMode = ToggleButtonMode::SceneObject;
    eng::Ref<eng::RectTransform> selectedView;
    eng::Ref<eng::RectTransform> deselectedView;
    std::shared_ptr<eng::Sprite> selectedSprite;
    std::string selectedLabelText;
    std::string deselectedLabelText;
    eng::Ref<ToggleButtonGroup> m_Group;  // set before the toggle is enabled
    bool m_IsOn = false;

    eng::Ref<eng::Button> selectedButton;
    eng::Ref<eng::Button> deselectedButton;
    eng::ListenerList<bool> onValueChanged;

    bool isOn() const { return m_IsOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void Set(bool value, bool sendEvents);

    bool interactable() const;
    void SetInteractable(bool value);

    ToggleButtonGroup* group() const { return m_Group.get(); }
    void SetGroup(ToggleButtonGroup* group);
    void SetToggleGroup(ToggleButtonGroup* newGroup, bool setMemberValue);

    virtual void SetLabels(const std::string& onLabel, const std::string& offLabel);
    virtual void SetAllLabels(const std::string& labelText);
    eng::Text* selectedButtonLabel();
    eng::Text* deselectedButtonLabel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void UpdateGraphics();
    eng::Ref<eng::Text> m_SelectedButtonLabel;
    eng::Ref<eng::Text> m_DeselectedButtonLabel;
};

}  // namespace runmat
