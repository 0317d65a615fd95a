#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace eng {

// Without an audio system yet there is nothing to tell: the system takes
// the listeners already enabled when it is made.
void AudioListener::OnEnable() {
    if (auto* audio = world().GetSystem<AudioSystem>()) audio->AddListener(this);
}

void AudioListener::OnDisable() {
    if (auto* audio = world().GetSystem<AudioSystem>()) audio->RemoveListener(this);
}

}  // namespace eng
