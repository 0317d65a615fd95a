// What every runmat-tool command shares: the message classes it can name and the streams it
// prints to. Commands report failure by throwing ToolError (or any std::exception); main
// prints the message to stderr and exits with 1.
#pragma once

#include <ostream>
#include <stdexcept>

#include "messages/json/MessageRegistry.h"

namespace runmat::tool {

class ToolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ToolContext {
    MessageRegistry& registry;
    std::ostream& out;
};

}  // namespace runmat::tool
