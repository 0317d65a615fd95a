#pragma once
// The asset an Animator runs: parameters (bool, float, int, trigger) with
// defaults, states that play a clip and/or run code, transitions between
// them on parameter conditions (optionally after an exit time), and clip
// events at given times that call a named function on the animator's object
// (IAnimationEventReceiver). Shared by every animator that uses it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Curve.h"

namespace eng {

class Animator;
class SceneObject;

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;
};

// One animated property: a curve over clip seconds applied to the object at
// `path` below the animator's object ("" for the object itself).
struct AnimationBinding {
    std::string path;
    Curve curve;
    std::function<void(SceneObject& target, float value)> apply;
};

struct AnimationEvent {
    float time = 0.0f;  // clip seconds
    std::string functionName;
};

struct AnimatorClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationBinding> bindings;
    std::vector<AnimationEvent> events;
};

struct AnimatorStateDef {
    std::string name;
    std::shared_ptr<AnimatorClip> clip;  // optional
    float speed = 1.0f;
    // Code run on entering, every frame (normalised time) and on leaving.
    std::function<void(Animator&)> onEnter = {};
    std::function<void(Animator&, float)> onUpdate = {};
    std::function<void(Animator&)> onExit = {};
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "" is any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" is the first state

    const AnimatorStateDef* FindState(const std::string& name) const;
};

// Receives clip events by function name; implemented by behaviours on the
// animator's object.
class IAnimationEventReceiver {
  public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

}  // namespace eng
