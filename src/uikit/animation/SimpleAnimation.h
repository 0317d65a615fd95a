/*
 * Splits playback in two: a state holds the time and speed of one clip and can pose a target,
 * while the player owns the states, knows which is current and drives it from the frame callbacks.
 * Clips are shared and read only, so several players can use one asset with separate times. Awake
 * must run before Play, as it creates the states that Play looks up.
 */
#pragma once
// A lightweight keyframe player for UI elements and small objects: owns its
// clips' play states, advances the current clip every frame and writes the
// evaluated position (anchored position for a UI rectangle), rotation, scale
// and opacity (through a canvas group) to its own object. Stopping resets
// the pose and raises onAnimationEnd.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "uikit/animation/IAnimationSystem.h"
#include "uikit/animation/SimpleAnimationClip.h"

namespace runmat {

class SimpleAnimationState : public IAnimationClip {
  public:
    // The clip must not be null; length and the time methods read through it unchecked.
    explicit SimpleAnimationState(std::shared_ptr<const SimpleAnimationClip> clip)
        : clip_(std::move(clip)) {}

    const SimpleAnimationClip& clip() const { return *clip_; }
    float speed() const override { return m_Speed; }
    void SetSpeed(float s) override { m_Speed = s; }
    float length() const override { return clip_->length; }
    // Seconds played at the state's speed, not wrapped; m_Time is the same time after the wrap
    // mode is applied.
    float totalTime = 0.0f;
    // Starts at -1 so that the first update is not taken for a repeat.
    float animTimeAtLastUpdate = -1.0f;
    double gameTimeAtLastUpadate = -1.0;

    float time() const { return m_Time; }
    void SetTime(float value);
    float normalizedTime() const { return m_Time / clip_->length; }
    void SetNormalizedTime(float value);
    // A 3 second clip at speed 2 lasts 1.5 seconds.
    float speedAdjustedLength() const { return clip_->length / m_Speed; }
    void EvaluateTime();
    void UpdateAnimation(eng::Transform& target, eng::CanvasGroup* canvasGroup, float deltaTime,
                         double gameTime);

  private:
    std::shared_ptr<const SimpleAnimationClip> clip_;
    float m_Speed = 1.0f;
    float m_Time = 0.0f;
};

class SimpleAnimation : public eng::Behaviour, public IAnimationSystem {
  public:
    std::vector<std::shared_ptr<const SimpleAnimationClip>> clips;
    int defaultClipIndex = 0;
    bool playAutomatically = false;
    bool startAtRandomTime = false;
    // A fraction of the clip's length, used by AutoPlay when startAtRandomTime is off.
    float startTime = 0.0f;
    // When unset, Awake looks for one on this object.
    eng::Ref<eng::CanvasGroup> canvasGroup;

    std::map<std::string, std::unique_ptr<SimpleAnimationState>> animationStates;
    std::string currentClipName;  // empty: none
    eng::Event<> onAnimationEnd;

    bool isPlaying() const override { return !currentClipName.empty(); }
    void Play() override { Play(defaultClipIndex); }
    void Play(const std::string& clipName) override;
    void Play(int clipIndex) override;
    void Stop() override;
    void Rewind(const std::string& clipName);
    void Rewind();
    SimpleAnimationState* GetDefaultClip() { return GetClip(defaultClipIndex); }
    SimpleAnimationState* GetCurrentClip() { return GetClip(currentClipName); }
    SimpleAnimationState* GetClip(const std::string& clipName);
    SimpleAnimationState* GetClip(int clipIndex);
    void ResetState();
    void ApplyAnimation();

    void Awake() override;
    void Start() override { AutoPlay(); }
    void OnEnable() override;
    void Update() override { ApplyAnimation(); }
    // Disabling the object in the middle of a clip therefore also raises onAnimationEnd.
    void OnDisable() override { Stop(); }
    void OnDestroy() override { onAnimationEnd.Clear(); }

  private:
    void AutoPlay();
    bool started_ = false;
};

}  // namespace runmat
