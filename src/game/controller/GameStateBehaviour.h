#pragma once
// Base of every game-side state component and of every UI state panel.
// Game::SetGameState calls Deactivate on the state it leaves and Activate
// on the one it enters; both do nothing here.

#include "engine/core/Behaviour.h"

namespace runmat {

class GameStateBehaviour : public eng::Behaviour {
  public:
    virtual void Activate() {}
    virtual void Deactivate() {}
};

}  // namespace runmat
