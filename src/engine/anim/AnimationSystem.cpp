/*
 * Keeps the World's running tweens, animators and particle systems and advances them once per
 * frame in that order. Callbacks run during a walk may add or remove entries, so walks go by index
 * up to a count taken beforehand, additions go to the end, and removals just mark a tween done or
 * empty a Ref. Animate erases the marked entries after each walk.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TweenState.h"
#include "engine/core/World.h"

namespace eng {

AnimationSystem& AnimationSystem::Get(World& world) {
    if (auto* s = world.GetSystem<AnimationSystem>()) return *s;
    return *world.AddSystem<AnimationSystem>();
}

void AnimationSystem::AddTween(std::shared_ptr<TweenState> tween) {
    tweens_.push_back(std::move(tween));
}

int AnimationSystem::KillTweens(const std::function<bool(const TweenState&)>& match,
                                bool complete) {
    int n = 0;
    // Completing may start new tweens (appended); walk only the present ones.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the tween alive and reachable if Complete appends to the vector
        // and reallocates it.
        auto t = tweens_[i];
        // Finished tweens wait here for the next sweep; skipping them keeps them out of the count
        // and from completing twice.
        if (t->done || !match(*t)) continue;
        ++n;
        if (complete)
            t->Complete();
        else
            t->done = true;
    }
    return n;
}

int AnimationSystem::CountTweens(const std::function<bool(const TweenState&)>& match) const {
    int n = 0;
    for (const auto& t : tweens_)
        n += !t->done && match(*t);
    return n;
}

std::size_t AnimationSystem::tweenCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->done; }));
}

void AnimationSystem::AddAnimator(Animator* animator) {
    // Adding twice has no effect, so an animator advances once per frame.
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.emplace_back(animator);
}

void AnimationSystem::RemoveAnimator(Animator* animator) {
    for (auto& a : animators_) {
        // Emptied, not erased, so the indices of a walk in progress stay valid. Adding the same
        // animator again appends a new entry.
        if (a == animator) a.Reset();
    }
}

void AnimationSystem::AddParticleSystem(ParticleSystem* system) {
    if (std::find(particles_.begin(), particles_.end(), system) == particles_.end())
        particles_.emplace_back(system);
}

void AnimationSystem::RemoveParticleSystem(ParticleSystem* system) {
    for (auto& p : particles_) {
        if (p == system) p.Reset();
    }
}

void AnimationSystem::Animate(float dt) {
    const std::size_t tweenCount = tweens_.size();
    for (std::size_t i = 0; i < tweenCount; ++i) {
        auto t = tweens_[i];  // a callback may add tweens and grow the vector
        // Checked at its turn, so a tween killed by an earlier callback in this frame no longer
        // advances.
        if (!t->done) t->Advance(dt);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->done; });

    const std::size_t animatorCount = animators_.size();
    for (std::size_t i = 0; i < animatorCount; ++i) {
        Ref<Animator> a = animators_[i];
        // An inactive or disabled animator is passed over but stays listed, and resumes once
        // enabled.
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    std::erase_if(animators_, [](const auto& a) { return !a; });

    const std::size_t particleCount = particles_.size();
    for (std::size_t i = 0; i < particleCount; ++i) {
        Ref<ParticleSystem> p = particles_[i];
        if (p && p->isActiveAndEnabled()) p->Simulate(dt, false);
    }
    // The sweep waits until the walk is over, since erasing earlier would shift entries and leave
    // the saved count too high.
    std::erase_if(particles_, [](const auto& p) { return !p; });
}

}  // namespace eng
