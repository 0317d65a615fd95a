/*
 * Wraps the getter and setter of every To overload as Vec3 functions, so one state type and one
 * Advance serve all three value sizes. Start reads the starting value and hands the state to the
 * world's AnimationSystem, while the returned handle shares that state, so builder calls made
 * afterwards still take effect. Advance waits out the delay, then eases until Complete writes the
 * exact end value. The done flag ends a tween for both sides, whether it finished, was killed or
 * lost its target.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/TweenState.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {

namespace {
Tween Start(World& world, std::shared_ptr<TweenState> s) {
    s->duration = std::max(s->duration, 0.0f);
    if (s->get) s->from = s->get();
    s->started = true;
    AnimationSystem::Get(world).AddTween(s);
    return Tween(std::move(s));
}
}  // namespace

bool TweenState::Advance(float dt) {
    if (done) return true;
    // hasTarget tells a tween that was never bound from one whose target is gone, since the weak
    // pointer locks to null in both cases.
    if (hasTarget) {
        auto t = target.lock();
        if (!t || !t->alive) {
            done = true;
            return true;
        }
    }
    if (delay > 0.0f) {
        delay -= dt;
        if (delay > 0.0f) return false;
        // Time past the end of the delay counts toward the motion: a 0.1 s delay with a 0.25 s
        // step leaves 0.15 s. The start value is read again because it may have changed during the
        // wait.
        dt = -delay;
        delay = 0.0f;
        if (get) from = get();
    }
    elapsed += dt;
    // A zero duration ends here, so the division below never sees it.
    if (elapsed >= duration) {
        Complete();
        return true;
    }
    float k = EvaluateEase(ease, elapsed / duration);
    if (set) set(from + (to - from) * k);
    return false;
}

void TweenState::Complete() {
    if (done) return;
    // Set before the setter and callback run, so a Kill or Complete from inside them does nothing.
    done = true;
    if (set) set(to);
    if (onComplete) {
        // Moving the callback out releases its captures when this block ends, even if handles keep
        // the state alive.
        auto callback = std::move(onComplete);
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

Tween Tween::To(World& world, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
    auto s = std::make_shared<TweenState>();
    s->dims = 1;
    s->get = [g = std::move(get)] { return Vec3(g(), 0.0f, 0.0f); };
    s->set = [f = std::move(set)](Vec3 v) { f(v.x); };
    s->to = Vec3(end, 0.0f, 0.0f);
    s->duration = duration;
    return Start(world, std::move(s));
}

Tween Tween::To(World& world, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                float duration) {
    auto s = std::make_shared<TweenState>();
    s->dims = 2;
    s->get = [g = std::move(get)] { return Vec3(g(), 0.0f); };
    s->set = [f = std::move(set)](Vec3 v) { f(Vec2(v)); };
    s->to = Vec3(end, 0.0f);
    s->duration = duration;
    return Start(world, std::move(s));
}

Tween Tween::To(World& world, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
                float duration) {
    auto s = std::make_shared<TweenState>();
    s->dims = 3;
    s->get = std::move(get);
    s->set = std::move(set);
    s->to = end;
    s->duration = duration;
    return Start(world, std::move(s));
}

int Tween::Kill(World& world, std::string_view tag, bool complete) {
    return AnimationSystem::Get(world).KillTweens([&](const TweenState& s) { return s.tag == tag; },
                                                  complete);
}

int Tween::KillTarget(World& world, const Object* target, bool complete) {
    if (!target) return 0;
    auto token = target->lifeToken();
    return AnimationSystem::Get(world).KillTweens(
        [&](const TweenState& s) { return s.hasTarget && s.target.lock() == token; }, complete);
}

bool Tween::IsTweening(World& world, std::string_view tag) {
    return AnimationSystem::Get(world).CountTweens(
               [&](const TweenState& s) { return s.tag == tag; }) > 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetTag(std::string tag) {
    if (state_) state_->tag = std::move(tag);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    // A null target is ignored and leaves an earlier binding in place.
    if (state_ && target) {
        state_->target = target->lifeToken();
        state_->hasTarget = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(seconds, 0.0f);
    return *this;
}

bool Tween::active() const {
    return state_ && !state_->done;
}

void Tween::Kill(bool complete) {
    if (!state_ || state_->done) return;
    if (complete)
        state_->Complete();
    else
        state_->done = true;
}

}  // namespace eng
