#pragma once
// The record of one running tween, shared by the AnimationSystem (which
// advances it) and Tween handles. Internal to the anim layer.

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/Ease.h"
#include "engine/core/Object.h"
#include "engine/math/MathTypes.h"

namespace eng {

struct TweenState {
    int dims = 1;
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    Ease ease = kDefaultEase;
    std::string tag;
    std::function<void()> onComplete;
    std::weak_ptr<LifeToken> target;
    bool hasTarget = false;
    bool done = false;

    // Moves elapsed on; true when the tween has finished.
    bool Advance(float dt);
    void Complete();
};

}  // namespace eng
