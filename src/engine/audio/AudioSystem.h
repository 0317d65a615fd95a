#pragma once
// The World's audio service: owns the backend (OpenAL Soft on a device, or
// the null backend), advances every enabled AudioSource each animation step
// and places the listener. Created on demand; the default backend kind is a
// process setting (the headless game picks Null before its world starts).

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class AudioListener;
class AudioSource;
class World;

enum class AudioBackendKind { Auto, OpenAL, Null };

class AudioSystem : public WorldSystem {
  public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend);
    static AudioSystem& Get(World& world);
    // Auto: OpenAL when a device opens, else null.
    static void SetDefaultBackend(AudioBackendKind kind);
    static std::unique_ptr<AudioBackend> MakeBackend(AudioBackendKind kind);

    AudioBackend& backend() { return *backend_; }
    // Puts another backend in place (null: the null backend) and lets the
    // old one go, which closes its device. Every source's voices are dropped
    // first; a source that was playing is silent until it plays again.
    void ReplaceBackend(std::unique_ptr<AudioBackend> backend);
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);
    // The listeners in the order they were enabled; the first one still
    // active and enabled is heard from.
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    // PlayClipAtPoint's sources: each plays one sound at a time and waits,
    // idle, for the next, so steady play makes and destroys no objects.
    AudioSource* IdlePointSource();
    void AddPointSource(AudioSource* source);

    void Animate(float deltaTime) override;

  private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    AudioListener* CurrentListener();

    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::vector<Ref<AudioSource>> pointSources_;
    bool paused_ = false;
    static inline AudioBackendKind defaultKind_ = AudioBackendKind::Auto;
};

}  // namespace eng
