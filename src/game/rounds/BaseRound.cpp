/*
 * Pays out a finished race and passes camera targets and row resets on to the objects Game holds,
 * skipping those two steps when no Game exists.
 */
#include "game/rounds/BaseRound.h"

#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/cameras/CameraTargetUpdater.h"

namespace runmat {

// The subclass's bet check picks the amount: with baseReward 10 and winReward 50, a lost race
// still adds 10 coins.
void BaseRound::HandleRoundRewards(PlayerSave& save, const RunmatObject* winningObject) {
    const bool won = HasUserBetCorrectly(winningObject);
    save.money += Winnings(won);
    const Game* game = Game::instance;
    if (game && game->config.root) save.xp += game->config.root->xpGainOnWin;
}

void BaseRound::ResetInUseRows() {
    if (!Game::instance) return;
    for (CarSpawnColumn* column : Game::instance->carSpawnColumns)
        column->ClearRowOccupation();
}

void BaseRound::SetCameraTargets(const std::vector<eng::Transform*>& objects,
                                 const std::vector<eng::Transform*>& playerSpecificObjects) {
    if (!Game::instance || !Game::instance->cameraTargetUpdater) return;
    Game::instance->cameraTargetUpdater->SetTargets(objects, playerSpecificObjects);
}

}  // namespace runmat
