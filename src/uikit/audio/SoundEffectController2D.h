#pragma once
// Plays one clip of its list through the AudioService when a scene event
// asks. The draw is from [0, count - 1), so the last clip of a longer list
// is never picked (kept as the scenes were tuned with it).

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class AudioClip;
}

namespace runmat {

class SoundEffectController2D : public eng::Behaviour {
  public:
    std::vector<std::shared_ptr<eng::AudioClip>> audioClipsToPlay;
    void PlaySound();
};

}  // namespace runmat
