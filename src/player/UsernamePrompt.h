#pragma once
// The team-name question of the first start, as the save store sees it. The
// screens' name popup (a UIPopup) also derives from this; the store opens it
// by path, calls Init() and listens to NameChosen.

#include <string>

#include "engine/core/Event.h"

namespace runmat {

class UsernamePrompt {
  public:
    static constexpr const char* Path = "Popups/UsernamePopup";

    virtual ~UsernamePrompt() = default;
    virtual void Init() = 0;
    // Raised once, when the popup closes with a non-empty name.
    eng::Event<const std::string&> NameChosen;
};

}  // namespace runmat
