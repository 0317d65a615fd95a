#pragma once
// The team race's set-up screen: who races whom and the coins at stake;
// starts the race or goes back to the menu.

#include "game/controller/UIGameStateBehaviour.h"

namespace eng {
class Text;
}

namespace runmat {

class PreRacePanel : public UIGameStateBehaviour {
  public:
    eng::Text* matchText = nullptr;

    void Activate() override;
    void StartRace();
    void BackToMenu();
};

}  // namespace runmat
