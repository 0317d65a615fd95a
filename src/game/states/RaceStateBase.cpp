/*
 * Carries one race from the countdown to the payout. Activate clears the last race's state and
 * opens the countdown, whose closing leads to StartRace; that hooks up the trigger and sets the
 * objects moving. Each fall then passes through AfterRemoval, and either Decide or the belt timer
 * picks winningObject, which EndRace hands to Game. Callbacks may arrive late, so StartRace, the
 * timer handler and EndRace first ask LiveRound whether Game still holds the round stored in
 * round_.
 */
#include "game/states/RaceStateBase.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseRound.h"
#include "game/ui/GameUI.h"
#include "game/ui/RaceUIPanel.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/cameras/CameraDollyUpdater.h"
#include "race/cameras/CameraTargetUpdater.h"
#include "race/objects/RunmatObject.h"
#include "race/replay/ReplayRecorder.h"
#include "uikit/audio/MusicPlayer.h"
#include "uikit/dialogs/UIDialog.h"

namespace runmat {

void RaceStateBase::Start() {
    if (!raceUIState) raceUIState = GetRaceUIState();
}

RaceUIPanel* RaceStateBase::LookUpPanel() const {
    const Game* game = Game::instance;
    if (!game || !game->mainUI) return nullptr;
    return dynamic_cast<RaceUIPanel*>(game->mainUI->GetGameStateBehaviour(State()));
}

// Compares the pointers without following round_, so asking is harmless even after Game has
// replaced the round; callers get null and stop.
BaseRound* RaceStateBase::LiveRound() const {
    const Game* game = Game::instance;
    if (!game || !round_ || game->currentRound.get() != round_) return nullptr;
    return round_;
}

void RaceStateBase::Activate() {
    Game& game = *Game::instance;
    if (!raceUIState) raceUIState = GetRaceUIState();
    raceEnded = false;
    started_ = false;
    winningObject = nullptr;
    lastRemoved_ = nullptr;
    round_ = game.currentRound.get();
    OpenCountdown();
    if (game.musicPlayer) game.musicPlayer->FadeToVolume(0.0f, 1.0f);
    const int n = round_ ? round_->GetObjectsLeftCount() : 0;
    if (CameraDollyUpdater* dolly = game.runmatCamDollyUpdater) {
        // With a threshold of 3, five objects reset the dolly, while three or fewer go through
        // TryUpdateDolly at once.
        if (dolly->threshold < n)
            dolly->ResetPosition();
        else
            dolly->TryUpdateDolly(n);
    }
    // Dropped first so that a second Activate does not leave two handlers on the belt timer.
    timerConnection_.Disconnect();
    if (game.runmat)
        timerConnection_ = game.runmat->onRaceTimerEnd.Connect([this] { OnRunmatTimerEnd(); });
}

void RaceStateBase::OpenCountdown() {
    countdownConnection_.Disconnect();
    UIDialog* countdown = nullptr;
    try {
        countdown = Game::instance->ShowDialog<UIDialog>(CountdownDialogPath);
    } catch (const std::exception& error) {
        eng::Log::Exception(error);
    }
    // Null both after an exception and when no dialog came back, so a missing countdown cannot
    // hold up the race.
    if (!countdown) {
        eng::Log::Warning("no countdown dialog: the race starts at once");
        StartRace();
        return;
    }
    countdownConnection_ = countdown->Closed.Connect([this](const std::string&) { StartRace(); });
}

void RaceStateBase::StartRace() {
    countdownConnection_.Disconnect();
    // started_ lets StartRace take effect once per Activate, however often it is called.
    if (started_ || !LiveRound()) return;
    started_ = true;
    Game& game = *Game::instance;
    game.runmat->IncreaseSpeed();
    triggerConnection_.Disconnect();
    if (endOfRunmatTrigger)
        triggerConnection_ = endOfRunmatTrigger->TriggerEnterEvent.Connect(
            [this](eng::Collider& c) { OnObjectEnterRunmatEnd(c); });
    StartObjects();
    if (game.replayRecorder) game.replayRecorder->Begin(round_->GetAllActiveObjects());
}

void RaceStateBase::Deactivate() {
    // The replay's objects go with the round.
    if (Game::instance && Game::instance->replayRecorder) Game::instance->replayRecorder->Clear();
    Disconnect();
}

// The handlers capture this, so they must be cut before the state goes away.
void RaceStateBase::Disconnect() {
    triggerConnection_.Disconnect();
    timerConnection_.Disconnect();
    countdownConnection_.Disconnect();
}

// Runs between the kind's own removal and CheckIfRaceEnded, so lastRemoved_ is set by the time
// Decide freezes the replay on it.
void RaceStateBase::AfterRemoval(RunmatObject& object) {
    Game& game = *Game::instance;
    lastRemoved_ = &object;
    if (game.replayRecorder) game.replayRecorder->NoteFall(object);
    if (raceUIState) raceUIState->SetAssociatedElementLost(&object);
    if (game.runmatCamDollyUpdater)
        game.runmatCamDollyUpdater->TryUpdateDolly(round_->GetObjectsLeftCount());
    if (game.cameraTargetUpdater)
        game.cameraTargetUpdater->UpdateWeightForTransform(&object.transform(), 0.0f);
    StartRoutine(PutAwayFallen(&object.gameObject()));
}

// A fallen object drops out of sight below the belt; once it is gone it need
// not fall, sound or be drawn for the rest of the race.
eng::Routine RaceStateBase::PutAwayFallen(eng::Ref<eng::SceneObject> object) {
    co_await eng::Wait(fallenLingerSeconds);
    // Tested after the wait, since the object may be gone or already inactive by then.
    if (object && object->activeSelf()) object->SetActive(false);
}

void RaceStateBase::Decide(RunmatObject* winner, bool userWon) {
    if (Game::instance->replayRecorder) Game::instance->replayRecorder->Freeze(lastRemoved_);
    winningObject = winner;
    const int winnings = round_->Winnings(userWon);
    if (raceUIState) raceUIState->DelayShowRaceEndDialog("", winnings, userWon);
    raceEnded = true;
}

void RaceStateBase::OnRunmatTimerEnd() {
    // A race already decided keeps its winner when the timer runs out later.
    if (raceEnded || !LiveRound()) return;
    if (Game::instance->replayRecorder) Game::instance->replayRecorder->Freeze(nullptr);
    const std::vector<RunmatObject*> all = round_->GetAllActiveObjects();
    bool userWon = false;
    RunmatObject* winner = all.empty() ? nullptr : all.front();
    // The first object the user bet on wins: with A, B and C left and a bet on B, B replaces A.
    // With no match the front object stays the winner and userWon stays false.
    for (RunmatObject* o : all) {
        if (!round_->HasUserBetCorrectly(o)) continue;
        winner = o;
        userWon = true;
        break;
    }
    winningObject = winner;
    if (raceUIState) raceUIState->ShowRaceWinner("", round_->Winnings(userWon), userWon);
}

void RaceStateBase::EndRace() {
    Game& game = *Game::instance;
    // Only this race's round is ended here: a late close handler of its
    // dialog must not end the round the next set-up already made.
    if (LiveRound()) game.EndRound(winningObject);
    if (game.cameraTargetUpdater) game.cameraTargetUpdater->ClearTargets();
    if (game.runmat) game.runmat->StopSpeedIncrease();
    if (game.musicPlayer) game.musicPlayer->FadeToVolume(game.musicPlayer->musicVolume, 1.0f);
}

void RaceStateBase::OnDestroy() {
    Disconnect();
}

}  // namespace runmat
