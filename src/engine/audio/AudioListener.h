#pragma once
// Where 3D sounds are heard from: the first enabled listener's object pose
// goes to the backend every frame (normally on the main camera).

#include "engine/core/Behaviour.h"

namespace eng {

class AudioListener : public Behaviour {};

}  // namespace eng
