/*
 * Builds the cards of a race screen, marks the objects that drop out and turns the race's result
 * into the race-end dialog. Subclasses supply the objects, the look of a card and the race state
 * to finish. A result comes in at once through ShowRaceWinner or after a wait through
 * DelayShowRaceEndDialog; both lead to OpenRaceEnd, and delayed_ holds the one wait that may be
 * pending.
 */
#include "screens/race/RacePanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "game/states/RaceStateBase.h"
#include "screens/prerace/CardGrid.h"
#include "screens/prerace/DisplayElement.h"
#include "screens/race/RaceEndDialog.h"
#include "screens/race/RunmatSpeedDisplay.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void RacePanel::Start() {
    if (speedDisplay) speedDisplay->Init(Game::instance->runmat);
    FindRaceState();
}

void RacePanel::Activate() {
    UIGameStateBehaviour::Activate();
    // Without a parent no cards are made, and SetAssociatedElementLost then finds none to cross
    // out.
    if (!displayElementParent) return;
    for (RunmatObject* object : Objects()) {
        if (!object) continue;
        auto* card =
            CardGrid::Make<DisplayElement>(world(), displayElementTemplate, *displayElementParent);
        // SetAssociatedElementLost finds the card again by this pointer.
        card->associatedObject = object;
        // Race cards only show the race.
        if (card->button) card->button->SetEnabled(false);
        displays.push_back(card);
        SetupDisplay(*object, *card);
    }
}

void RacePanel::Deactivate() {
    // Drops a result that is still waiting, so its dialog does not open after this screen has been
    // left.
    StopRoutine(delayed_);
    UIGameStateBehaviour::Deactivate();
    CardGrid::DestroyAll(world(), displays);
}

void RacePanel::SetAssociatedElementLost(RunmatObject* object) {
    for (DisplayElement* card : displays) {
        if (card->associatedObject != object) continue;
        card->SetCrossImgVisiblilty(true);
        return;
    }
    eng::Log::Error("an object left the belt that has no card on the race screen");
}

void RacePanel::DelayShowRaceEndDialog(const std::string&, int winnings, bool userWon) {
    // A later result replaces one still waiting.
    StopRoutine(delayed_);
    delayed_ = StartRoutine(DelayShow(winnings, userWon));
}

void RacePanel::ShowRaceWinner(const std::string&, int winnings, bool userWon) {
    // Otherwise the waiting result would arrive up to a second later and overwrite this one in the
    // dialog.
    StopRoutine(delayed_);
    OpenRaceEnd(winnings, userWon);
}

eng::Routine RacePanel::DelayShow(int winnings, bool userWon) {
    co_await eng::Wait(endDialogDelaySeconds);
    OpenRaceEnd(winnings, userWon);
}

void RacePanel::OpenRaceEnd(int winnings, bool userWon) {
    // A result that changes while the dialog is up re-initialises it; the
    // round is finished once, when it closes.
    auto* dialog = Game::instance->ShowDialog<RaceEndDialog>(
        RaceEndDialog::Path, [this](RaceEndDialog* created) {
            if (!created) return;
            created->Closed.Add([this](const std::string&) {
                if (Game::instance && Game::instance->currentRound) FinishRace();
            });
        });
    if (dialog) dialog->Init(userWon, winnings);
}

void RacePanel::EndRaceOf(RaceStateBase* state) {
    if (state) state->EndRace();
}

}  // namespace runmat
