#pragma once
// A component with an enabled flag and the World's entry points. Entry points
// are opt-in: override the ones you need (the World stops calling an
// Update/LateUpdate/FixedUpdate that a class does not override after its
// first call; the physics callbacks likewise report a class that does not
// override them). Order within a frame: see World.h.
//   Awake       once, when the object is first active in the hierarchy
//   OnEnable    each time the behaviour becomes active and enabled
//   Start       once, before its first Update or FixedUpdate
//   OnDisable   each time it stops being active and enabled
//   OnTransformParentChanged  when it or an ancestor gets a new parent (only
//               while active and enabled)
//   OnDestroy   when it is removed (only if Awake ran)
// Routines started here stop when the object is deactivated or destroyed.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    ~Behaviour() override = default;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // OnEnable has run and OnDisable has not since.
    bool isActiveAndEnabled() const { return on_; }

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    // The base versions mark the callback as not overridden (an override
    // never calls them), so the physics layer stops sending it.
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnCollisionEnter(const Collision& collision);

    enum class Callback : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
    // False once the class's callback turned out to be the empty base one.
    bool Handles(Callback callback) const {
        return (skipCallbacks_ & (1u << static_cast<unsigned>(callback))) == 0;
    }

  private:
    friend class World;
    enum Loop : std::uint8_t { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2, kLoopCount = 3 };

    bool enabled_ = true;
    bool on_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool routinesStarted_ = false;
    std::uint8_t skipLoops_ = 0;      // bit per Loop: the class does not override it
    std::uint8_t skipCallbacks_ = 0;  // bit per Callback: the same
    std::int32_t slot_[kLoopCount] = {-1, -1, -1};
};

}  // namespace eng
