#pragma once
// The tweening library: a float, 2D or 3D vector value moved from its value
// at the start to an end value over a duration along an easing curve, by a
// getter/setter pair. A tween may carry a string tag (Kill by tag cancels
// all tweens with it, without completing them unless asked), a completion
// callback and a target object (the tween dies with it). Tweens advance in
// the World's animation step (AnimationSystem); the handle returned by To is
// a builder and a weak handle at once.
//
//   Tween::To(world, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
//       .SetEase(Ease::Linear).SetTag("MusicFade0").OnComplete([] { ... });

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Ease.h"
#include "engine/math/MathTypes.h"

namespace eng {

class Object;
class World;
struct TweenState;

class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    static Tween To(World& world, std::function<float()> get, std::function<void(float)> set,
                    float end, float duration);
    static Tween To(World& world, std::function<Vec2()> get, std::function<void(Vec2)> set,
                    Vec2 end, float duration);
    static Tween To(World& world, std::function<Vec3()> get, std::function<void(Vec3)> set,
                    Vec3 end, float duration);
    // Cancels every live tween with this tag; returns how many. With
    // complete, each jumps to its end value and runs its callback first.
    static int Kill(World& world, std::string_view tag, bool complete = false);
    // Tweens bound to this target object.
    static int KillTarget(World& world, const Object* target, bool complete = false);
    static bool IsTweening(World& world, std::string_view tag);

    Tween& SetEase(Ease ease);
    Tween& SetTag(std::string tag);
    Tween& OnComplete(std::function<void()> callback);
    // The tween stops (without completing) once the target is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& SetDelay(float seconds);

    // Still running (not completed or killed).
    bool active() const;
    void Kill(bool complete = false);

  private:
    std::shared_ptr<TweenState> state_;
};

}  // namespace eng
