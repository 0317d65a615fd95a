#pragma once
// A state panel of the UI: shown while its state is active, hidden otherwise.
// The main UI activates and deactivates it on every state switch.

#include "game/controller/GameStateBehaviour.h"

namespace runmat {

class UIGameStateBehaviour : public GameStateBehaviour {
  public:
    void Activate() override;
    void Deactivate() override;
};

}  // namespace runmat
