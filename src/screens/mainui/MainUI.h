#pragma once
// The UI root: one panel per game state (shown only while its state is
// active) and the top bar with the player's coins and level. Game calls it
// on every state switch and after every change of coins or XP.

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/controller/GameStateSet.h"
#include "game/ui/GameUI.h"

namespace eng {
class Text;
}

namespace runmat {

class MainUI : public eng::Behaviour, public GameUI {
  public:
    // Scene-editor fields.
    std::vector<GameStateSet> gameStateComponents;
    eng::Text* coinsText = nullptr;
    eng::Text* levelText = nullptr;

    void Init() override;
    void SetUIState(GameState state) override;
    void UpdateXp() override;
    void UpdatePlayerMoney(int gained) override;
    GameStateBehaviour* GetGameStateBehaviour(GameState state) override;

    // What the top bar shows now (also read by tests and the autopilot).
    int shownMoney() const { return shownMoney_; }

  private:
    void ShowMoney();

    std::map<GameState, GameStateBehaviour*> panels_;
    GameStateBehaviour* active_ = nullptr;
    int shownMoney_ = 0;
};

}  // namespace runmat
