#pragma once
// Gives the game controller its card backgrounds, one per rarity in the
// configuration's colours and a grey one for team cards. The configuration
// is loaded in Game's Awake, so this component is added after Game and does
// its work in its own Awake.

#include "engine/core/Behaviour.h"

namespace runmat::content {

class RarityBackgrounds : public eng::Behaviour {
  public:
    void Awake() override;
};

}  // namespace runmat::content
