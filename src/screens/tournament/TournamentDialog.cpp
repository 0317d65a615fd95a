/*
 * Shows the tournament's races by level and leads the player from the start button to a race. Init
 * takes the tournament data and the cooldown state from TournamentService and stores them for the
 * later calls. A start goes through freeRace, with a video first if no free race is left, then
 * through the car popup to StartWithCars. The video and the popup answer later, so their callbacks
 * hold a Ref to the dialog.
 */
#include "screens/tournament/TournamentDialog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "messages/save/TournamentInfo.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "player/TournamentService.h"
#include "screens/shop/CarSelectionPopup.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void TournamentDialog::Init() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    info_ = &TournamentService::GetNewOrCurrentTournamentInfo();
    canRace_ = TournamentService::CanRace();
    const std::string username = save->username.value_or("");
    for (TournamentRaceUIElementLevel& level : uiElementLevels) {
        // Counts only the races of this level. With races of levels 1, 1, 2, the third race fills
        // element 0 of level 2.
        std::size_t i = 0;
        for (auto& entry : info_->raceInfos) {
            // This is a reference, so the player's name set below goes into the tournament data
            // itself, not just into the display.
            TournamentRaceInfo& race = entry.value;
            if (race.level != level.level) continue;
            if (race.TeamAIsPlayer)
                race.TeamA = username;
            else if (race.TeamBIsPlayer)
                race.TeamB = username;
            const RaceReward* reward = info_->raceRewards.Find(race.id);
            // Races beyond the level's elements are not shown, and a race without a reward entry
            // shows 0.
            if (i < level.elements.size() && level.elements[i])
                level.elements[i]->Init(race, reward ? reward->reward : 0);
            // Advances even when an element is not set, so later races keep their places.
            ++i;
        }
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(this, [this] { Close(); });
    }
    if (startRaceButton) {
        startRaceButton->onClick.RemoveAllListeners();
        startRaceButton->onClick.AddListener(this, [this] { StartTournamentRace(); });
        startRaceButton->SetInteractable(canRace_);
    }
    if (cooldownParent) cooldownParent->SetActive(!canRace_);
    // Has to precede the Update call below, which turns cooldownTime_ into the text.
    if (!canRace_) cooldownTime_ = TournamentService::GetNextRaceTime();
    if (videoImage) videoImage->SetActive(!freeRace());
    Update();
}

// With 3 free races, counts 0 to 2 are free and from 3 on a video is needed. Without a save or
// configuration the race counts as free.
bool TournamentDialog::freeRace() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save || !Game::instance || !Game::instance->config.root) return true;
    return save->tournamentRaces < Game::instance->config.root->freeTournamentRaces;
}

void TournamentDialog::Update() {
    // The text is needed only during a cooldown, and info_ is null until Init has found a save.
    if (canRace_ || !timeRemainingText || !info_) return;
    timeRemainingText->SetText(TournamentService::GetCooldownRemainingString(cooldownTime_));
}

void TournamentDialog::StartTournamentRace() {
    if (!canRace_) return;
    if (freeRace()) {
        ChooseCarToStartRace();
        return;
    }
    eng::Ref<TournamentDialog> self(this);
    AdsService::ShowVideoAd(
        [self] {
            if (self) self->ChooseCarToStartRace();
        },
        [] { eng::Log::Info("Tournament VideoAd was closed too early."); });
}

void TournamentDialog::ChooseCarToStartRace() {
    if (!Game::instance) return;
    auto* popup =
        Game::instance->ShowPopupImmediate<CarSelectionPopup>(CarSelectionPopup::Path, false);
    if (!popup) return;
    // A race needs its configured number of cars; a player with fewer races with all of them.
    const PlayerSave* save = PlayerSaveStore::Save();
    // If 3 cars are needed and the player owns 2, the popup asks for 2. The lower limit of 1 keeps
    // it from accepting an empty choice.
    if (Game::instance->config.root && save)
        popup->maxSelection =
            std::max(1, std::min(Game::instance->config.root->carsPerTournamentRace,
                                 static_cast<int>(save->ownedCars.size())));
    eng::Ref<TournamentDialog> self(this);
    popup->onClose.Add([self](const std::vector<const ConfigCarPreset*>& cars) {
        if (self) self->StartWithCars(cars);
    });
    // Comes after maxSelection is set, because Init uses it to set the confirm button.
    popup->Init();
}

void TournamentDialog::StartWithCars(const std::vector<const ConfigCarPreset*>& cars) {
    // The picks are stored before the race is started, so they are already in place when the
    // service is called.
    Game::instance->tournamentSelectedCars = cars;
    TournamentService::StartRaceAsTournament(TournamentService::GetNextRace());
    Close();
}

}  // namespace runmat
