#pragma once
// Flip-book playback shared by the sprite-renderer and UI-image players:
// named clips (found without regard to case), a default clip played
// automatically, a queue played one clip after another (optionally in a
// loop), and a playback routine that shows the frame for the elapsed time
// and sleeps until the next one is due.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "uikit/animation/IAnimationSystem.h"
#include "uikit/animation/SpriteAnimationClip.h"

namespace runmat {

class AbstractSpriteAnimation : public eng::Behaviour, public IAnimationSystem {
  public:
    std::string defaultClipName;
    bool playAutomatically = true;
    std::vector<std::string> animationQueue;
    bool loopQueue = false;
    std::vector<SpriteAnimationClip> clips;
    eng::ListenerList<> onFrameChanged;
    int queuePosition = 0;

    std::string currentClipName() const { return currentClip_ ? currentClip_->name : ""; }
    bool isPlaying() const override { return currentClip_ != nullptr; }
    float totalQueueTime();

    void Play() override { Play(defaultClipName); }
    void Play(const std::string& clipName) override;
    void Play(int clipIndex) override;
    void Stop() override;
    void PlayQueued(const std::string& clipName) { animationQueue.push_back(clipName); }
    void PlayNextInQueue();
    bool HasAnimation(const std::string& name) const;
    bool IsPlaying(const std::string& name) const;
    SpriteAnimationClip* GetClip(const std::string& clipName);
    SpriteAnimationClip* GetClipByIndex(int clipIndex);
    SpriteAnimationClip* GetDefaultClip() { return GetClip(defaultClipName); }
    void AutoPlay();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

  protected:
    virtual void RenderSprite(const std::shared_ptr<eng::Sprite>& sprite) = 0;
    virtual void RenderToNull() = 0;
    virtual void TurnOff() = 0;
    virtual void TurnOn() = 0;

  private:
    eng::Routine RunSpriteAnimation();
    void StartClip(SpriteAnimationClip* clip);

    std::map<std::string, int> clipsByName_;  // lower-cased name -> index
    SpriteAnimationClip* currentClip_ = nullptr;
    eng::RoutineHandle animRoutine_;
    bool started_ = false;
};

}  // namespace runmat
