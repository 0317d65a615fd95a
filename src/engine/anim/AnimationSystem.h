#pragma once
// The World's animation step (step 5 of the frame, before LateUpdate): every
// live tween, then every enabled Animator, then every playing ParticleSystem
// advance by the frame's delta time. Created on demand by the first user.
// Lists are never changed while walked: additions wait for the next frame,
// removals are swept after the walk.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace eng {

class Animator;
class ParticleSystem;
class World;
struct TweenState;

class AnimationSystem : public WorldSystem {
  public:
    static AnimationSystem& Get(World& world);

    void AddTween(std::shared_ptr<TweenState> tween);
    int KillTweens(const std::function<bool(const TweenState&)>& match, bool complete);
    int CountTweens(const std::function<bool(const TweenState&)>& match) const;
    std::size_t tweenCount() const;

    void AddAnimator(Animator* animator);
    void RemoveAnimator(Animator* animator);
    void AddParticleSystem(ParticleSystem* system);
    void RemoveParticleSystem(ParticleSystem* system);

    void Animate(float deltaTime) override;

  private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace eng
