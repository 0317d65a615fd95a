#pragma once
// Drives a group of simple and sprite animation players together: starts
// their default clips at once or after a random delay, optionally forcing
// one playback speed on all of them, and reports whether any still plays.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "uikit/animation/AbstractSpriteAnimation.h"
#include "uikit/animation/SimpleAnimation.h"

namespace runmat {

class TransformAnimationPlayer : public eng::Behaviour, public IAnimationSystem {
  public:
    std::vector<eng::Ref<SimpleAnimation>> animations;
    std::vector<eng::Ref<AbstractSpriteAnimation>> spriteAnimations;
    bool playAutomatically = false;
    bool useSpeedOverride = false;
    float speedOverride = 1.0f;
    bool randomStartDelay = false;
    float randomStartDelayMin = 0.0f;
    float randomStartDelayMax = 10.0f;

    bool isPlaying() const override;
    void Play() override;
    void Play(const std::string& clipName) override;
    void Play(int clipIndex) override;
    void Stop() override;
    float GetMaxLength(int clipIndex);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override { Stop(); }

  private:
    void AutoPlay();
    eng::Routine DelayedPlay(float seconds);
    bool started_ = false;
};

}  // namespace runmat
