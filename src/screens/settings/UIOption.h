#pragma once
// One on/off switch of the settings popup: a toggle and an icon that shows
// its "off" sprite while the switch is off. The toggle drives the icon; the
// popup listens to the toggle for what the switch does.

#include "engine/core/Behaviour.h"

namespace runmat {

class SpriteOverrider;
class ToggleButton;

class UIOption : public eng::Behaviour {
  public:
    // Scene-editor fields.
    SpriteOverrider* iconOverrider = nullptr;
    ToggleButton* optionToggle = nullptr;

    void SetState(bool state);
    bool state() const;

    void Awake() override;
};

}  // namespace runmat
