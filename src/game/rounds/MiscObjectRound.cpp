/*
 * Keeps the books for a race in which the player's side is the single userObject. Cleanup, camera
 * targets and the object list all work from currentObjects.
 */
#include "game/rounds/MiscObjectRound.h"

#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "race/belt/CarSpawnColumn.h"
#include "race/objects/RoundRunmatObject.h"

namespace runmat {

// The test for a null object matters while userObject is null too: a missing winner would
// otherwise compare equal and count as a win.
bool MiscObjectRound::HasUserBetCorrectly(const RunmatObject* component) const {
    const auto* object = dynamic_cast<const RoundRunmatObject*>(component);
    return object && object == userObject;
}

void MiscObjectRound::CleanRound() {
    for (RoundRunmatObject* object : currentObjects)
        if (object) object->world().Destroy(&object->gameObject());
}

// Frees the rows of the collection's columns instead of the car grid; an unknown collectionID
// changes nothing.
void MiscObjectRound::ResetInUseRows() {
    if (!Game::instance) return;
    MiscObjectCollection* collection = Game::instance->GetMiscObjectCollection(collectionID);
    if (!collection) return;
    for (CarSpawnColumn* column : collection->spawnColumns)
        column->ClearRowOccupation();
}

void MiscObjectRound::RegisterObjectsWithCamera() {
    std::vector<eng::Transform*> objects;
    std::vector<eng::Transform*> players;
    for (RoundRunmatObject* object : currentObjects) {
        objects.push_back(&object->transform());
        if (object == userObject) players.push_back(&object->transform());
    }
    SetCameraTargets(objects, players);
}

std::vector<RunmatObject*> MiscObjectRound::GetAllActiveObjects() const {
    return {currentObjects.begin(), currentObjects.end()};
}

}  // namespace runmat
