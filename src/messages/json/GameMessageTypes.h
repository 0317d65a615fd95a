// Registers the configuration and save message classes (GameConfig, PlayerSave and every
// message inside them) with a MessageRegistry.
#pragma once

#include "messages/json/MessageRegistry.h"

namespace runmat {

class GameMessageTypes {
  public:
    static void RegisterAll(MessageRegistry& registry);
};

}  // namespace runmat
