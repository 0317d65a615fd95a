#pragma once
// A button that gives up the round being played and goes back to the menu;
// placed on the set-up and race screens. Wired before its first frame.

#include "engine/core/Behaviour.h"

namespace runmat {

class CustomButton;

class MenuButton : public eng::Behaviour {
  public:
    CustomButton* menuButton = nullptr;

    void Start() override;
};

}  // namespace runmat
