/*
 * Plays the race of misc objects on the current MiscObjectRound, setting its objects loose at the
 * start and dropping each fallen one from activeObjects until one is left.
 */
#include "game/states/MiscRaceState.h"

#include <algorithm>

#include "game/controller/Game.h"
#include "game/rounds/MiscObjectRound.h"

namespace runmat {

void MiscRaceState::StartObjects() {
    round = dynamic_cast<MiscObjectRound*>(Game::instance->currentRound.get());
    if (!round) return;
    for (RoundRunmatObject* object : round->currentObjects) {
        object->StartRandomForces();
        object->canMove = true;
    }
}

void MiscRaceState::HandleRemoveOfRaceObject(RoundRunmatObject* object) {
    object->updateRotation = false;
    object->ObjectRemoved();
    if (round) std::erase(round->activeObjects, object);
}

void MiscRaceState::CheckIfRaceEnded() {
    // An empty list also returns here, so front() is only called with one object in it.
    if (!round || round->activeObjects.size() != 1) return;
    RoundRunmatObject* winner = round->activeObjects.front();
    Decide(winner, round->HasUserBetCorrectly(winner));
}

}  // namespace runmat
