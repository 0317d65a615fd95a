#pragma once
// Runs an AnimatorController on its object: holds the parameter values, the
// current state and its time; each animation step advances the state,
// applies its clip's curves, fires clip events that were passed (to every
// IAnimationEventReceiver on the object) and then follows the first
// transition whose conditions hold (a trigger is used up by the transition
// that consumes it). Unknown parameter names are reported once and ignored.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"

namespace eng {

class Animator : public Behaviour {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool HasParameter(const std::string& name) const;

    // Jumps to a state now (no transition).
    void Play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentStateName() const { return current_; }
    bool IsInState(const std::string& name) const { return current_ == name; }
    // Time in the current state divided by its clip length (1 per second
    // without a clip); keeps growing past 1 for clips that do not loop.
    float normalizedTime() const;

    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    const AnimatorStateDef* State() const;
    float* Value(const std::string& name, AnimatorParameterType type, bool report) const;
    bool Holds(const AnimatorCondition& c) const;
    void Enter(const std::string& name, float normalizedTime);
    void ApplyClip(const AnimatorStateDef& state);
    void FireEvents(const AnimatorStateDef& state, float from, float to);
    bool TryTransitions();
    void EnsureParameters();

    mutable std::map<std::string, std::pair<AnimatorParameterType, float>> values_;
    mutable std::set<std::string> reported_;
    std::shared_ptr<AnimatorController> initialisedFor_;
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace eng
