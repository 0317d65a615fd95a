#include "screens/race/RacePanel.h"

#include <fmt/format.h>

#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseRound.h"
#include "game/states/RaceStateBase.h"
#include "screens/race/RaceEndDialog.h"

namespace runmat {

RaceStateBase* RacePanel::State() const {
    return dynamic_cast<RaceStateBase*>(Game::instance->GetStateComponent(raceState));
}

void RacePanel::Activate() {
    UIGameStateBehaviour::Activate();
    lost_ = 0;
    ShowLeft();
}

void RacePanel::Deactivate() {
    StopRoutine(delayed_);
    UIGameStateBehaviour::Deactivate();
}

void RacePanel::ShowLeft() {
    const BaseRound* round = Game::instance->currentRound.get();
    if (!statusText || !round) return;
    statusText->SetText(fmt::format("{} left", round->GetObjectsLeftCount()));
}

void RacePanel::SetAssociatedElementLost(RunmatObject*) {
    ++lost_;
    ShowLeft();
}

void RacePanel::DelayShowRaceEndDialog(const std::string& name, int winnings, bool userWon) {
    delayed_ = StartRoutine(DelayShow(name, winnings, userWon));
}

eng::Routine RacePanel::DelayShow(std::string name, int winnings, bool userWon) {
    co_await eng::Wait(endDialogDelaySeconds);
    ShowRaceWinner(name, winnings, userWon);
}

void RacePanel::ShowRaceWinner(const std::string&, int winnings, bool userWon) {
    auto* dialog = Game::instance->ShowDialog<RaceEndDialog>(RaceEndDialog::Path);
    if (!dialog) return;
    dialog->Init(userWon, winnings);
    dialog->Closed.Add([this](const std::string&) { FinishRace(); });
}

void RacePanel::FinishRace() {
    if (!Game::instance->currentRound) return;
    if (RaceStateBase* state = State()) state->EndRace();
}

void RacePanel::BackToMenu() {
    Game::instance->CloseDialog(RaceEndDialog::Id);
    Game::instance->CancelRound();
    Game::instance->SetGameState(GameState::Menu);
}

}  // namespace runmat
