#pragma once
// Sets up a bonus race of misc objects: a few distinct objects of the chosen
// collection on the collection's spawn columns, held still until the race.
// The misc pre-race screen stores the player's pick and starts the race.

#include <memory>

#include "game/controller/GameStateBehaviour.h"

namespace runmat {

struct MiscObjectCollection;
class MiscObjectRound;
struct RunmatSettings;

class PreMiscRaceState : public GameStateBehaviour {
  public:
    std::shared_ptr<RunmatSettings> runmatSettings;
    MiscObjectCollection* collection = nullptr;
    MiscObjectRound* round = nullptr;

    void Activate() override;
    void Deactivate() override;

    void Awake() override;
    void FixedUpdate() override;
};

}  // namespace runmat
