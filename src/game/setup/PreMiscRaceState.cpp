/*
 * Draws a random subset of a collection's templates, places an instance of each on a free row and
 * holds it with canMove off. The round is filled while still local and handed to Game near the
 * end, so an exception during placement leaves Game's current round in place.
 */
#include "game/setup/PreMiscRaceState.h"

#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "game/rounds/MiscObjectRound.h"
#include "game/setup/PreCarRaceStateBase.h"
#include "race/belt/Runmat.h"
#include "race/objects/RoundRunmatObject.h"

namespace runmat {

void PreMiscRaceState::Awake() {
    SetEnabled(false);
}

void PreMiscRaceState::Activate() {
    Game& game = *Game::instance;
    SetEnabled(true);
    game.runmat->settings = runmatSettings;
    auto made = std::make_unique<MiscObjectRound>();
    round = made.get();
    round->collectionID = game.miscCollectionId;
    round->winReward = game.config.root->raceWinReward;
    round->baseReward = 0;
    collection = game.GetMiscObjectCollection(round->collectionID);
    if (!collection)
        throw std::runtime_error("no misc object collection \"" + round->collectionID + "\"");
    // A negative maxPerRace counts as 0 and a large one is capped at the collection's size: with 8
    // objects, -1 keeps 0, 5 keeps 5 and 20 keeps 8.
    const std::size_t keep = std::min(static_cast<std::size_t>(std::max(collection->maxPerRace, 0)),
                                      collection->objects.size());
    std::vector<const eng::Template*> picks = collection->objects;
    // Removing entries from a copy means no entry is picked twice and the rest stay in collection
    // order.
    while (picks.size() > keep) {
        const int drop = eng::Random::Range(0, static_cast<int>(picks.size()));
        picks.erase(picks.begin() + drop);
    }
    for (const eng::Template* source : picks) {
        eng::Transform* position = game.GetObjectPlacementTransform(collection->spawnColumns);
        if (!position) throw std::runtime_error("the misc spawn columns have no free row");
        eng::SceneObject* object = world().Instantiate(source, nullptr);
        auto* racer = object ? object->GetComponentInChildren<RoundRunmatObject>() : nullptr;
        if (!racer) throw std::runtime_error("a misc object template holds no racing object");
        object->transform().SetPose(position->position(), position->rotation());
        racer->canMove = false;
        round->currentObjects.push_back(racer);
    }
    // Copied after the loop so that both lists start out equal.
    round->activeObjects = round->currentObjects;
    game.currentRound = std::move(made);
    game.runmat->forceMultiplier = 0.0f;
    // userObject is still null here, so no object is passed as the player's.
    round->RegisterObjectsWithCamera();
}

void PreMiscRaceState::Deactivate() {
    SetEnabled(false);
}

void PreMiscRaceState::FixedUpdate() {
    const Game* game = Game::instance;
    // The address check comes before any use of round, which may point to a round Game has already
    // dropped.
    if (!game || !round || game->currentRound.get() != round) return;
    for (RoundRunmatObject* object : round->currentObjects)
        if (object) PreCarRaceStateBase::RemoveHorizontalDrift(*object);
}

}  // namespace runmat
