/*
 * Keeps the list of sources and listeners and drives them once per animation step. Animate
 * advances the active sources first, then updates the backend, then places the listener, so the
 * backend works with this step's settings. Sources and listeners are held as Refs that can become
 * empty, which is why the loops test them before use. Point sources are in a second list as well,
 * from which PlayClipAtPoint takes an idle one.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/World.h"

namespace eng {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)) {
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    // Listeners enabled before there was a system to tell.
    for (AudioListener* l : world_.FindObjectsOfType<AudioListener>())
        AddListener(l);
}

AudioSystem& AudioSystem::Get(World& world) {
    if (auto* s = world.GetSystem<AudioSystem>()) return *s;
    // The backend kind is read once, at this first use; a later SetDefaultBackend does not change
    // a system that exists.
    return *world.AddSystem<AudioSystem>(world, MakeBackend(defaultKind_));
}

void AudioSystem::SetDefaultBackend(AudioBackendKind kind) {
    defaultKind_ = kind;
}

std::unique_ptr<AudioBackend> AudioSystem::MakeBackend(AudioBackendKind kind) {
    if (kind != AudioBackendKind::Null) {
        if (auto al = OpenALAudioBackend::Create()) return al;
    }
    return std::make_unique<NullAudioBackend>();
}

void AudioSystem::ReplaceBackend(std::unique_ptr<AudioBackend> backend) {
    // Must come before the assignment below: DropVoices destroys the voices through backend(),
    // which still has to be the one that made them.
    for (Ref<AudioSource>& s : sources_)
        if (s) s->DropVoices();
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
    // The new backend has not been paused, and a stale true here would make SetPaused(true) return
    // early.
    paused_ = false;
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    backend_->SetDevicePaused(paused);
}

void AudioSystem::AddSource(AudioSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.emplace_back(source);
}

void AudioSystem::RemoveSource(AudioSource* source) {
    for (auto& s : sources_) {
        // The entry is emptied, not erased, because Animate walks this list by index and a source
        // may be disabled meanwhile. Animate erases empty entries after its loop.
        if (s == source) s.Reset();
    }
}

AudioSource* AudioSystem::IdlePointSource() {
    std::erase_if(pointSources_, [](const Ref<AudioSource>& s) { return !s; });
    for (const Ref<AudioSource>& s : pointSources_) {
        if (s->isPlaying() || s->oneShotCount() > 0 || !s->isActiveAndEnabled() ||
            s->destroyRequested() || s->gameObject().destroyRequested())
            continue;
        return s.get();
    }
    return nullptr;
}

void AudioSystem::AddPointSource(AudioSource* source) {
    pointSources_.emplace_back(source);
}

void AudioSystem::Animate(float dt) {
    const std::size_t n = sources_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A copy, not a reference: a source added during the loop can reallocate the vector. The
        // count taken above leaves such a source for the next step.
        Ref<AudioSource> s = sources_[i];
        if (!s || !s->isActiveAndEnabled()) continue;
        s->Advance(dt);
        if (s->destroyWhenDone && !s->isPlaying() && s->oneShotCount() == 0 &&
            !s->gameObject().destroyRequested())
            world_.Destroy(&s->gameObject());
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    backend_->Update(dt);
    if (AudioListener* listener = CurrentListener()) {
        Transform& t = listener->transform();
        backend_->SetListener(t.position(), t.forward(), t.up());
    }
}

void AudioSystem::AddListener(AudioListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.get() == listener; });
}

AudioListener* AudioSystem::CurrentListener() {
    for (const Ref<AudioListener>& l : listeners_)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

}  // namespace eng
