#pragma once
// The UI root: one panel per game state (shown only while its state is
// current, with an animator trigger named after the state on every switch)
// and the top bar. Game calls Init once after the save is loaded, SetUIState
// on every state switch and the top bar's updates after every change of
// coins or experience; dialogs opened from the menu hide and re-show the
// menu through SetMainMenuVisibility.

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/controller/GameStateSet.h"
#include "game/ui/GameUI.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace runmat {

class TopBarDisplay;

class MainUI : public eng::Behaviour, public GameUI {
  public:
    // Scene-editor fields.
    std::vector<GameStateSet> gameStatePanels;
    eng::Animator* animator = nullptr;
    TopBarDisplay* topBarDisplay = nullptr;
    // Everything under the dialogs: the panels and the top bar.
    eng::SceneObject* hud = nullptr;

    void Init() override;
    void SetUIState(GameState state) override;
    void UpdateXp() override;
    void UpdatePlayerMoney(int gained) override;
    GameStateBehaviour* GetGameStateBehaviour(GameState state) override;
    // The menu panel is shown exactly when `visible` and the game is in Menu.
    void SetMainMenuVisibility(bool visible);

    GameStateBehaviour* currentStatePanel() const { return currentStatePanel_; }

  private:
    std::map<GameState, GameStateBehaviour*> gameStatePanelsDict_;
    GameStateBehaviour* currentStatePanel_ = nullptr;
    eng::SceneObject* mainMenuStateParent_ = nullptr;
};

}  // namespace runmat
