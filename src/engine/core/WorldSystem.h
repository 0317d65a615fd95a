#pragma once
// An engine subsystem plugged into the World's frame (physics, animation,
// rendering, the platform's event pump). The World calls the hooks in the
// order of its frame; systems run in the order they were added.

namespace eng {

class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    // 1. Platform events, before the fixed steps.
    virtual void BeginFrame() {}
    // 2. Once per fixed step, after every FixedUpdate (physics and its callbacks).
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    // 5. Tweens, animators and particles, before LateUpdate.
    virtual void Animate(float deltaTime) { (void)deltaTime; }
    // 6. Drawing.
    virtual void Render() {}
    // 8. After destroyed objects were removed.
    virtual void EndFrame() {}
};

}  // namespace eng
