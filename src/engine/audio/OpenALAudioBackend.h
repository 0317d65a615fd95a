#pragma once
// Sound through OpenAL Soft on the default device: one AL source per voice,
// one AL buffer per clip (16-bit, made on first play and kept while the clip
// lives). Create() returns null when no device or context can be opened; the
// AudioSystem then falls back to the null backend. ALSOFT_DRIVERS picks
// OpenAL Soft's driver (tests use "null" or "wave").

#include <map>
#include <memory>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

class OpenALAudioBackend : public AudioBackend {
  public:
    static std::unique_ptr<OpenALAudioBackend> Create();
    ~OpenALAudioBackend() override;

    const char* name() const override { return "openal"; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void Play(Voice voice, const std::shared_ptr<const AudioClip>& clip, float offsetSeconds,
              bool loop) override;
    void Stop(Voice voice) override;
    void Pause(Voice voice, bool paused) override;
    void SetGain(Voice voice, float gain) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLoop(Voice voice, bool loop) override;
    void SetPosition(Voice voice, Vec3 position, bool spatial) override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;
    // Through ALC_SOFT_pause_device where the device has it (OpenAL Soft
    // does), else by suspending the context.
    void SetDevicePaused(bool paused) override;

  private:
    OpenALAudioBackend(ALCdevice_struct* device, ALCcontext_struct* context)
        : device_(device), context_(context) {}
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropDeadBuffers();

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::map<Voice, unsigned> sources_;
    std::map<Voice, unsigned> bound_;  // voice -> buffer it plays
};

}  // namespace eng
