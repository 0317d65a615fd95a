#pragma once
// Sound through OpenAL Soft on the default device: one AL source per voice,
// one AL buffer per clip (16-bit, made on first play and kept while the clip
// lives). Create() returns null when no device or context can be opened; the
// AudioSystem then falls back to the null backend. ALSOFT_DRIVERS picks
// OpenAL Soft's driver (tests use "null" or "wave").
// A clip whose samples are not made yet is synthesised at its first play when
// it is short; a long one (music) is synthesised by a background worker while
// its voice waits, and the voice starts when the samples are in, at the point
// the source's own clock has reached, so no frame waits for seconds of sound.

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/BackgroundWorker.h"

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
    void SetMinDistance(Voice voice, float metres) override;
    void SetListener(Vec3 position, Vec3 forward, Vec3 up) override;
    // Through ALC_SOFT_pause_device where the device has it (OpenAL Soft
    // does), else by suspending the context.
    void SetDevicePaused(bool paused) override;
    // Starts the voices whose clips the worker has finished.
    void Update(float deltaTime) override;

    // The longest clip synthesised at its first play, in seconds.
    static constexpr float kInlineSynthesisSeconds = 2.0f;
    // A voice waiting for its clip's samples.
    bool waiting(Voice voice) const { return waiting_.count(voice) > 0; }

  private:
    OpenALAudioBackend(ALCdevice_struct* device, ALCcontext_struct* context)
        : device_(device), context_(context) {}
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropDeadBuffers();
    void Start(Voice voice, unsigned source, const std::shared_ptr<const AudioClip>& clip,
               float offset, bool loop);
    void SynthesiseInBackground(const std::shared_ptr<const AudioClip>& clip);

    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned id = 0;
    };
    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::map<Voice, unsigned> sources_;
    std::map<Voice, unsigned> bound_;  // voice -> buffer it plays

    struct Waiting {
        std::shared_ptr<const AudioClip> clip;
        float offset;  // seconds into the clip the source has reached
        bool loop;
        bool paused;
    };
    std::map<Voice, Waiting> waiting_;
    std::vector<std::shared_ptr<const AudioClip>> synthesising_;
    // Last, so it stops before the clips it works on are let go.
    BackgroundWorker worker_;
};

}  // namespace eng
