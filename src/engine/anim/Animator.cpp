/*
 * Runs one controller's state machine on one object. Each Advance call syncs the parameters,
 * enters a starting state if there is none, moves the clock, poses the clip's targets, fires
 * passed events, runs the state's update callback and finally tries transitions. Entry, exit and
 * update callbacks and event receivers can call Play or the setters in the middle of a step, so
 * current_ and time_ may change under the running code. The controller only holds definitions;
 * everything that varies per object lives in values_, current_ and time_.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

// The first match wins if names repeat. The result points into the states vector, so it is only
// valid until that vector changes.
const AnimatorStateDef* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void Animator::EnsureParameters() {
    // Compares the pointer, not the contents: assigning another controller resets everything,
    // while editing the current one in place adds no new parameters here. Clearing current_ makes
    // the next Advance pick the starting state again.
    if (initialisedFor_ == controller) return;
    initialisedFor_ = controller;
    values_.clear();
    current_.clear();
    time_ = 0.0f;
    if (!controller) return;
    for (const auto& p : controller->parameters)
        values_[p.name] = {p.type, p.defaultValue};
}

// All parameter types share one float per name, and the typed accessors go through here. A type
// mismatch is treated like a missing name: it returns null, so setters do nothing and getters give
// false or 0. reported_ limits the warning to one per name.
float* Animator::Value(const std::string& name, AnimatorParameterType type, bool report) const {
    const_cast<Animator*>(this)->EnsureParameters();
    auto it = values_.find(name);
    if (it != values_.end() && it->second.first == type) return &it->second.second;
    if (report && reported_.insert(name).second)
        Log::Warning("Animator on " + gameObject().name() + " has no parameter '" + name + "'");
    return nullptr;
}

bool Animator::HasParameter(const std::string& name) const {
    const_cast<Animator*>(this)->EnsureParameters();
    return values_.count(name) > 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (float* v = Value(name, AnimatorParameterType::Bool, true)) *v = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(const std::string& name) const {
    float* v = Value(name, AnimatorParameterType::Bool, true);
    return v && *v != 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
    if (float* v = Value(name, AnimatorParameterType::Float, true)) *v = value;
}
float Animator::GetFloat(const std::string& name) const {
    float* v = Value(name, AnimatorParameterType::Float, true);
    return v ? *v : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    // Integers are stored as floats, so they stay exact only up to 16777216 in magnitude.
    if (float* v = Value(name, AnimatorParameterType::Int, true)) *v = static_cast<float>(value);
}
int Animator::GetInteger(const std::string& name) const {
    float* v = Value(name, AnimatorParameterType::Int, true);
    return v ? static_cast<int>(*v) : 0;
}
void Animator::SetTrigger(const std::string& name) {
    if (float* v = Value(name, AnimatorParameterType::Trigger, true)) *v = 1.0f;
}
void Animator::ResetTrigger(const std::string& name) {
    if (float* v = Value(name, AnimatorParameterType::Trigger, true)) *v = 0.0f;
}

const AnimatorStateDef* Animator::State() const {
    return controller ? controller->FindState(current_) : nullptr;
}

float Animator::normalizedTime() const {
    const AnimatorStateDef* s = State();
    // Without a usable clip length one second counts as one unit. With a 2 second clip, time_ 3
    // gives 1.5, so an exit time of 1 has been reached.
    float length = s && s->clip && s->clip->length > 0.0f ? s->clip->length : 1.0f;
    return time_ / length;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    EnsureParameters();
    if (!controller || !controller->FindState(state)) {
        Log::Warning("Animator on " + gameObject().name() + " has no state '" + state + "'");
        return;
    }
    Enter(state, normalizedTime);
}

void Animator::Enter(const std::string& name, float normalizedTime) {
    // onExit runs while current_ and time_ still describe the old state; onEnter runs once both
    // describe the new one. The clip is applied last, so the new pose shows without waiting for
    // the next step.
    if (const AnimatorStateDef* old = State(); old && old->onExit) old->onExit(*this);
    current_ = name;
    const AnimatorStateDef* s = State();
    float length = s && s->clip && s->clip->length > 0.0f ? s->clip->length : 1.0f;
    time_ = normalizedTime * length;
    if (s && s->onEnter) s->onEnter(*this);
    if (s) ApplyClip(*s);
}

void Animator::ApplyClip(const AnimatorStateDef& state) {
    if (!state.clip) return;
    const AnimatorClip& clip = *state.clip;
    float t = time_;
    // time_ itself is never wrapped, only this sampling copy. At time_ 5 a looping 2 second clip
    // is sampled at 1, a non-looping one is held at its end, 2.
    if (clip.loop && clip.length > 0.0f)
        t = std::fmod(t, clip.length);
    else
        t = std::min(t, clip.length);
    for (const auto& b : clip.bindings) {
        if (!b.apply) continue;
        Transform* target = b.path.empty() ? &transform() : transform().Find(b.path);
        if (target) b.apply(target->gameObject(), b.curve.Evaluate(t));
    }
}

void Animator::FireEvents(const AnimatorStateDef& state, float from, float to) {
    if (!state.clip || state.clip->events.empty()) return;
    const AnimatorClip& clip = *state.clip;
    auto fire = [&](const AnimationEvent& e) {
        for (const auto& c : gameObject().components()) {
            auto* r = dynamic_cast<IAnimationEventReceiver*>(c.get());
            auto* b = dynamic_cast<Behaviour*>(c.get());
            // A disabled behaviour is skipped; a receiver that is no Behaviour is called
            // regardless.
            if (r && (!b || b->enabled())) r->OnAnimationEvent(e.functionName);
        }
    };
    // An event fires when the clip time passes it: (from, to], with loops
    // counting every lap (and an event at 0 firing at each lap's start).
    for (const auto& e : clip.events) {
        if (!clip.loop || clip.length <= 0.0f) {
            if (e.time > from && e.time <= to)
                fire(e);
            else if (e.time == 0.0f && from == 0.0f && to > 0.0f)
                fire(e);
            continue;
        }
        // Checks every lap the step touches, so a long step drops no lap. With length 2, an event
        // at 0.5 and a step from 1.9 to 4.6, laps 0 to 2 give 0.5, 2.5 and 4.5, and the last two
        // fire.
        float lapFrom = std::floor(from / clip.length);
        float lapTo = std::floor(to / clip.length);
        for (float lap = lapFrom; lap <= lapTo; lap += 1.0f) {
            float at = lap * clip.length + e.time;
            if (at > from && at <= to) fire(e);
        }
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    using Mode = AnimatorCondition::Mode;
    auto it = values_.find(c.parameter);
    // An unknown parameter fails the condition in every mode, IfNot included.
    if (it == values_.end()) return false;
    float v = it->second.second;
    switch (c.mode) {
        case Mode::If:
            return v != 0.0f;
        case Mode::IfNot:
            return v == 0.0f;
        case Mode::Greater:
            return v > c.threshold;
        case Mode::Less:
            return v < c.threshold;
        case Mode::Equals:
            return v == c.threshold;
        case Mode::NotEqual:
            return v != c.threshold;
    }
    return false;
}

// List order is priority: the first transition that passes is taken and the rest are not looked
// at. One without conditions passes as soon as its source and exit time allow.
bool Animator::TryTransitions() {
    for (const auto& t : controller->transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        // Without this an any-state transition whose condition stays true would restart its own
        // target again and again.
        if (t.from.empty() && t.to == current_) continue;
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        bool ok = true;
        for (const auto& c : t.conditions)
            ok = ok && Holds(c);
        if (!ok) continue;
        // Triggers are cleared only after all conditions have held, so a transition that fails
        // leaves them set for a later one. Clearing comes before Enter, so a trigger set again by
        // onEnter survives.
        for (const auto& c : t.conditions) {
            auto it = values_.find(c.parameter);
            if (it != values_.end() && it->second.first == AnimatorParameterType::Trigger)
                it->second.second = 0.0f;
        }
        Enter(t.to, 0.0f);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    EnsureParameters();
    if (!controller || controller->states.empty()) return;
    if (current_.empty()) {
        const std::string& first = controller->defaultState.empty()
                                       ? controller->states.front().name
                                       : controller->defaultState;
        Enter(first, 0.0f);
    }
    if (const AnimatorStateDef* s = State()) {
        // Kept before the clock moves, because FireEvents needs both ends of the step to find the
        // events passed.
        float from = time_;
        time_ += dt * speed * s->speed;
        ApplyClip(*s);
        FireEvents(*s, from, time_);
        // An event may have destroyed or switched us; read the state again.
        if (const AnimatorStateDef* now = State(); now && now->onUpdate)
            now->onUpdate(*this, normalizedTime());
    }
    // A chain of transitions settles within one step, bounded against loops.
    for (int i = 0; i < 8 && TryTransitions(); ++i) {
    }
}

void Animator::Awake() {
    EnsureParameters();
}

void Animator::OnEnable() {
    AnimationSystem::Get(world()).AddAnimator(this);
}

void Animator::OnDisable() {
    // Looks the system up and tolerates null, in which case there is nothing to leave.
    if (auto* s = world().GetSystem<AnimationSystem>()) s->RemoveAnimator(this);
}

}  // namespace eng
