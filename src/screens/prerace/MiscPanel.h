#pragma once
// The bonus race's set-up screen: one button per object on the belt; picking
// one stakes it and starts the race.

#include <vector>

#include "game/controller/UIGameStateBehaviour.h"

namespace runmat {

class CustomButton;

class MiscPanel : public UIGameStateBehaviour {
  public:
    std::vector<CustomButton*> pickButtons;

    void Activate() override;
    void Pick(int index);
};

}  // namespace runmat
