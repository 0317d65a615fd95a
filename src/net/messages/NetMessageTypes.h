#pragma once
// Registers the gateway and RPC message classes with a MessageRegistry, so
// runmat-tool's encode and decode know them by name.

#include "messages/json/MessageRegistry.h"

namespace runmat {

class NetMessageTypes {
  public:
    static void RegisterAll(MessageRegistry& registry);
};

}  // namespace runmat
