#pragma once
// Where 3D sounds are heard from: the first enabled listener's object pose
// goes to the backend every frame (normally on the main camera). Listeners
// tell the world's AudioSystem when they are enabled and disabled, so the
// system never searches the scene for one.

#include "engine/core/Behaviour.h"

namespace eng {

class AudioListener : public Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
