#include "screens/mainui/MainUI.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/controller/GameStateBehaviour.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"

namespace runmat {

void MainUI::Init() {
    panels_.clear();
    active_ = nullptr;
    for (const GameStateSet& set : gameStateComponents) {
        if (!set.behaviour) continue;
        panels_[set.state] = set.behaviour;
        set.behaviour->Deactivate();
    }
    UpdateXp();
    ShowMoney();
}

void MainUI::SetUIState(GameState state) {
    if (active_) active_->Deactivate();
    active_ = GetGameStateBehaviour(state);
    if (active_) active_->Activate();
}

GameStateBehaviour* MainUI::GetGameStateBehaviour(GameState state) {
    auto it = panels_.find(state);
    return it == panels_.end() ? nullptr : it->second;
}

void MainUI::UpdateXp() {
    if (!levelText || !PlayerSaveStore::Save()) return;
    levelText->SetText(fmt::format("Level {}", PlayerService::GetPlayerLevel()));
}

void MainUI::UpdatePlayerMoney(int) {
    ShowMoney();
}

void MainUI::ShowMoney() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    shownMoney_ = save->money;
    if (coinsText) coinsText->SetText(fmt::format("{} coins", shownMoney_));
}

}  // namespace runmat
