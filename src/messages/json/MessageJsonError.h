// Raised when JSON does not describe a message: an unknown key, a value of the wrong type or
// range, a bad enum name, a duplicate or absent map key. Names the key path
// ("root.tracks[2].cost").
#pragma once

#include <stdexcept>
#include <string>

namespace runmat {

class MessageJsonError : public std::runtime_error {
  public:
    MessageJsonError(const std::string& path, const std::string& problem)
        : std::runtime_error(path.empty() ? problem : path + ": " + problem) {}
};

}  // namespace runmat
