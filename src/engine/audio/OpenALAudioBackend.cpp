/*
 * Maps engine voices to AL sources and clips to AL buffers, and converts samples to 16 bits on the
 * way. Play either starts a voice at once or, for a long clip without samples, puts it in waiting_
 * and hands the synthesis to the worker. Update then pumps the worker, moves the clocks of the
 * waiting voices and starts those whose clips are ready. Calls that change playback therefore have
 * to look at waiting_ as well as at the AL source. Voice ids not found in sources_ are ignored.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// OpenAL Soft tries ALSA first; on a machine without a sound card libasound
// prints a page of configuration errors to stderr before OpenAL falls back,
// and OpenAL logs its own. Both are noise for a game that runs fine without
// sound: libasound's error handler is process-wide, so setting it on our own
// handle of the library silences OpenAL's use of it too. A user's
// ALSOFT_LOGLEVEL is kept.
void QuietDriverProbing() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Loaded once per process. RTLD_NODELETE keeps the library mapped, so the handler set below
    // stays in place even if others close their handles.
    static void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NODELETE);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
#endif
}

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Create() {
    QuietDriverProbing();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("No audio device could be opened; sound is off");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context can exist here when only making it current failed. It has to go before its
        // device is closed.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warning("No audio context could be created; sound is off");
        return nullptr;
    }
    // With this model and the default rolloff of 1, the level is reference distance / distance
    // beyond the reference distance and full within it: with 2 m set, a sound 8 m away plays at
    // 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    const ALCchar* deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio device opened: ") + (deviceName ? deviceName : "unnamed"));
    return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
}

OpenALAudioBackend::~OpenALAudioBackend() {
    // The order matters: OpenAL refuses to delete a buffer still attached to a source, so sources
    // go first. The context must be released as current before it is destroyed, and the device is
    // closed last.
    for (auto& [voice, source] : sources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

AudioBackend::Voice OpenALAudioBackend::CreateVoice() {
    // Shared by all instances, so an id from an earlier backend never names a voice of a later
    // one. The count starts at 1, which leaves 0 to mean no voice.
    static Voice next = 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    Voice v = ++next;
    sources_[v] = source;
    return v;
}

void OpenALAudioBackend::DestroyVoice(Voice voice) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alSourcei(it->second, AL_BUFFER, 0);
    alDeleteSources(1, &it->second);
    sources_.erase(it);
    // Has to happen before DropDeadBuffers, which would otherwise count this voice as a user of
    // its buffer.
    bound_.erase(voice);
    waiting_.erase(voice);
    DropDeadBuffers();
}

// Deletes a buffer once its clip is gone and no voice is bound to it. A voice stays bound after
// its sound stops, until it starts another clip or is destroyed, because the AL source still has
// the buffer attached.
void OpenALAudioBackend::DropDeadBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        bool inUse = false;
        for (auto& [v, b] : bound_)
            inUse = inUse || b == it->second.id;
        if (it->second.clip.expired() && !inUse) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

unsigned OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
    // The map is keyed by address, and a new clip can be allocated where a dead one was. The
    // expired weak_ptr shows that the entry belongs to the old clip, whose samples must not be
    // played for this one.
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    // Samples are clamped before scaling, as a value beyond 1 would not fit 16 bits: 1.5 becomes
    // 32767, and 0.5 gives 16383.5, rounded to 16384.
    std::vector<std::int16_t> pcm(clip->data().size());
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(clip->data()[i], -1.0f, 1.0f) * 32767.0f));
    // OpenAL plays mono and stereo buffers; wider clips are mixed down to mono.
    int channels = clip->channels();
    if (channels > 2) {
        std::vector<std::int16_t> mono(static_cast<std::size_t>(clip->samples()));
        for (int f = 0; f < clip->samples(); ++f) {
            // Samples are interleaved, so frame f starts at f * channels. The sum is an int
            // because several 16-bit values can exceed 16 bits; four channels of 30000 add up to
            // 120000 and average back to 30000.
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += pcm[static_cast<std::size_t>(f) * channels + c];
            mono[f] = static_cast<std::int16_t>(sum / channels);
        }
        pcm.swap(mono);
        channels = 1;
    }
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    buffers_[clip.get()] = {clip, id};
    return id;
}

void OpenALAudioBackend::Play(Voice voice, const std::shared_ptr<const AudioClip>& clip,
                              float offset, bool loop) {
    auto it = sources_.find(voice);
    if (it == sources_.end() || !clip || clip->samples() == 0) return;
    // A voice has one pending start at most; without this, an earlier long clip could still begin
    // later and replace the sound started now.
    waiting_.erase(voice);
    // A clip without samples of up to 2 s, that limit included, goes on to Start. A longer one
    // waits, and the voice's previous sound is stopped so that it is not heard in the meantime.
    if (!clip->ready() && clip->length() > kInlineSynthesisSeconds) {
        alSourceStop(it->second);
        waiting_[voice] = {clip, std::max(offset, 0.0f), loop, false};
        SynthesiseInBackground(clip);
        return;
    }
    Start(voice, it->second, clip, offset, loop);
}

void OpenALAudioBackend::Start(Voice voice, unsigned source,
                               const std::shared_ptr<const AudioClip>& clip, float offset,
                               bool loop) {
    // OpenAL does not allow the buffer of a playing source to be changed, so it is stopped first.
    // An offset set on a stopped source takes effect at the next alSourcePlay, so it is set before
    // that call.
    alSourceStop(source);
    ALuint buffer = BufferFor(clip);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    bound_[voice] = buffer;
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_SEC_OFFSET, std::max(offset, 0.0f));
    alSourcePlay(source);
}

void OpenALAudioBackend::SynthesiseInBackground(const std::shared_ptr<const AudioClip>& clip) {
    // Several voices may wait for the same clip; one job serves them all. Update removes the clip
    // from this list when it is ready.
    for (const auto& c : synthesising_)
        if (c == clip) return;
    synthesising_.push_back(clip);
    // Slices of about a tenth of a second: where the worker is the main thread
    // (a web page), one slice a frame keeps the frame within its budget.
    const int slice = std::max(clip->frequency() / 10, 1);
    // The job holds its own shared_ptr, so the clip outlives the synthesis even if every source
    // has let it go. A clip at 44100 Hz is made in slices of 4410.
    worker_.Post([clip, slice] { return clip->Synthesise(slice); });
}

void OpenALAudioBackend::Update(float dt) {
    // Pumped first, so that a clip finished by this slice can start its voices in the same call.
    worker_.Pump();
    std::erase_if(synthesising_, [](const auto& c) { return c->ready(); });
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        Waiting& w = it->second;
        const auto source = sources_.find(it->first);
        if (source == sources_.end()) {
            it = waiting_.erase(it);
            continue;
        }
        if (!w.paused) {
            ALfloat pitch = 1.0f;
            alGetSourcef(source->second, AL_PITCH, &pitch);
            // Follows the source's own clock, which also runs at dt times pitch: 0.02 s at pitch 2
            // moves the start point by 0.04 s.
            w.offset += dt * pitch;
        }
        const float length = w.clip->length();
        if (!w.loop && w.offset >= length) {
            it = waiting_.erase(it);  // it would have ended before it could start
            continue;
        }
        if (!w.clip->ready()) {
            ++it;
            continue;
        }
        // A looping voice may have waited longer than its clip lasts: 65 s into a 30 s clip starts
        // at 5 s. Start leaves waiting_ alone, so w and the iterator stay valid until the erase
        // below.
        Start(it->first, source->second, w.clip, w.loop ? std::fmod(w.offset, length) : w.offset,
              w.loop);
        // Started and then paused, so that a later Pause(voice, false) has a source to resume at
        // this offset.
        if (w.paused) alSourcePause(source->second);
        it = waiting_.erase(it);
    }
}

void OpenALAudioBackend::Stop(Voice voice) {
    // Without this, a voice stopped while waiting would start once its clip was ready.
    waiting_.erase(voice);
    if (auto it = sources_.find(voice); it != sources_.end()) alSourceStop(it->second);
}

void OpenALAudioBackend::Pause(Voice voice, bool paused) {
    if (auto w = waiting_.find(voice); w != waiting_.end()) {
        // Only the flag changes, as the AL source may still have its previous clip attached, and
        // alSourcePlay would play that one again.
        w->second.paused = paused;
        return;
    }
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    if (paused)
        alSourcePause(it->second);
    else
        alSourcePlay(it->second);
}

void OpenALAudioBackend::SetGain(Voice voice, float gain) {
    if (auto it = sources_.find(voice); it != sources_.end())
        alSourcef(it->second, AL_GAIN, std::max(gain, 0.0f));
}

void OpenALAudioBackend::SetPitch(Voice voice, float pitch) {
    if (auto it = sources_.find(voice); it != sources_.end())
        alSourcef(it->second, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
}

void OpenALAudioBackend::SetLoop(Voice voice, bool loop) {
    // Both are set: Start passes on the waiting entry's flag and would overwrite AL_LOOPING with
    // an old value.
    if (auto w = waiting_.find(voice); w != waiting_.end()) w->second.loop = loop;
    if (auto it = sources_.find(voice); it != sources_.end())
        alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::SetPosition(Voice voice, Vec3 p, bool spatial) {
    auto it = sources_.find(voice);
    if (it == sources_.end()) return;
    // A relative source at the origin sits on the listener wherever that moves, so distance does
    // not lower its level.
    alSourcei(it->second, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    // OpenAL is right-handed; the engine's +Z forward becomes -Z.
    if (spatial)
        alSource3f(it->second, AL_POSITION, p.x, p.y, -p.z);
    else
        alSource3f(it->second, AL_POSITION, 0.0f, 0.0f, 0.0f);
}

void OpenALAudioBackend::SetMinDistance(Voice voice, float metres) {
    // The floor keeps the reference distance, the numerator of the falloff, above zero.
    if (auto it = sources_.find(voice); it != sources_.end())
        alSourcef(it->second, AL_REFERENCE_DISTANCE, std::max(metres, 0.01f));
}

void OpenALAudioBackend::SetListener(Vec3 p, Vec3 f, Vec3 u) {
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    // Forward comes first, then up. Both have z negated like the positions; flipping only some of
    // them would put sounds on the wrong side.
    float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::SetDevicePaused(bool paused) {
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
        const char* name = paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT";
        // The pause and resume functions have the same signature, so one pointer type serves both.
        // If the lookup fails, control goes on to the context calls below.
        if (auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, name))) {
            fn(device_);
            return;
        }
    }
    if (paused) {
        alcSuspendContext(context_);
    } else {
        alcProcessContext(context_);
    }
}

}  // namespace eng
