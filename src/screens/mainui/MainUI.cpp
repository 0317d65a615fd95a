/*
 * Keeps at most one state panel active, using a map that Init builds from the scene's list.
 * SetUIState looks panels up in that map, so Init has to run first. SetMainMenuVisibility works on
 * the Menu panel's object directly and leaves the current panel as it is.
 */
#include "screens/mainui/MainUI.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/controller/Game.h"
#include "game/controller/GameStateBehaviour.h"
#include "screens/mainui/TopBarDisplay.h"

namespace runmat {

void MainUI::Init() {
    gameStatePanelsDict_.clear();
    currentStatePanel_ = nullptr;
    for (const GameStateSet& set : gameStatePanels) {
        if (!set.behaviour) continue;
        // emplace does not replace an existing entry, so a second panel for the same state is
        // caught here and throws.
        if (!gameStatePanelsDict_.emplace(set.state, set.behaviour).second)
            throw std::logic_error(
                fmt::format("the state {} has two UI panels", GameStateName(set.state)));
        set.behaviour->Deactivate();
    }
    if (topBarDisplay) topBarDisplay->UpdateAll();
    auto menu = gameStatePanelsDict_.find(GameState::Menu);
    mainMenuStateParent_ =
        menu == gameStatePanelsDict_.end() ? nullptr : &menu->second->gameObject();
}

void MainUI::SetUIState(GameState state) {
    // The old panel is closed before the new one is looked up, so a state without a panel leaves
    // nothing current and fires no trigger.
    if (currentStatePanel_) currentStatePanel_->Deactivate();
    currentStatePanel_ = nullptr;
    auto it = gameStatePanelsDict_.find(state);
    if (it == gameStatePanelsDict_.end()) return;
    currentStatePanel_ = it->second;
    currentStatePanel_->Activate();
    if (animator) animator->SetTrigger(std::string(GameStateName(state)));
}

GameStateBehaviour* MainUI::GetGameStateBehaviour(GameState state) {
    auto it = gameStatePanelsDict_.find(state);
    return it == gameStatePanelsDict_.end() ? nullptr : it->second;
}

void MainUI::SetMainMenuVisibility(bool visible) {
    if (!mainMenuStateParent_) return;
    // Asking to show the menu outside the Menu state, or with no game instance, hides it instead.
    const bool inMenu = Game::instance && Game::instance->GetGameState() == GameState::Menu;
    mainMenuStateParent_->SetActive(visible && inMenu);
}

void MainUI::UpdateXp() {
    if (topBarDisplay) topBarDisplay->UpdateXp();
}

void MainUI::UpdatePlayerMoney(int gained) {
    if (topBarDisplay) topBarDisplay->UpdatePlayerMoney(gained);
}

}  // namespace runmat
