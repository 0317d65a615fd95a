#pragma once
// What the game controller needs of the UI root: the state panels, the top
// bar and the panel lookup of the race states. The screens' MainUI
// implements it, so that the game never includes the screens.

#include "game/controller/GameState.h"

namespace runmat {

class GameStateBehaviour;

class GameUI {
  public:
    virtual ~GameUI() = default;
    // Registers and hides every state panel and fills the top bar.
    virtual void Init() = 0;
    // Deactivates the old state's panel and activates the new one's (if any).
    virtual void SetUIState(GameState state) = 0;
    virtual void UpdateXp() = 0;
    // The coin animation for a gain of `gained` coins.
    virtual void UpdatePlayerMoney(int gained) = 0;
    // The panel of a state; nullptr when it has none.
    virtual GameStateBehaviour* GetGameStateBehaviour(GameState state) = 0;
};

}  // namespace runmat
