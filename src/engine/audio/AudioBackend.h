#pragma once
// Where sound really goes. The AudioSystem keeps every source's playback
// state (time, playing, loops) itself and tells the backend what to play;
// the backend only renders it. A voice is one playing stream.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"

namespace eng {

class AudioClip;

class AudioBackend {
  public:
    using Voice = std::uint32_t;
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    virtual void Play(Voice voice, const std::shared_ptr<const AudioClip>& clip,
                      float offsetSeconds, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void Pause(Voice voice, bool paused) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    // spatial false: heard as-is, wherever the listener is.
    virtual void SetPosition(Voice voice, Vec3 position, bool spatial) = 0;
    // Full level within `metres` of the listener, falling off beyond.
    virtual void SetMinDistance(Voice voice, float metres) { (void)voice, (void)metres; }
    virtual void SetListener(Vec3 position, Vec3 forward, Vec3 up) = 0;
    // Stops (true) and resumes (false) the whole output while the
    // application is in the background; voices keep their state.
    virtual void SetDevicePaused(bool paused) { (void)paused; }
    // Once an animation step, after the sources have advanced.
    virtual void Update(float deltaTime) { (void)deltaTime; }
};

// Plays nothing; the AudioSystem's own timeline still runs, so headless
// sources start, loop and end exactly as they would with sound.
class NullAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    Voice CreateVoice() override { return ++next_; }
    void DestroyVoice(Voice) override {}
    void Play(Voice, const std::shared_ptr<const AudioClip>&, float, bool) override {}
    void Stop(Voice) override {}
    void Pause(Voice, bool) override {}
    void SetGain(Voice, float) override {}
    void SetPitch(Voice, float) override {}
    void SetLoop(Voice, bool) override {}
    void SetPosition(Voice, Vec3, bool) override {}
    void SetListener(Vec3, Vec3, Vec3) override {}

  private:
    Voice next_ = 0;
};

}  // namespace eng
