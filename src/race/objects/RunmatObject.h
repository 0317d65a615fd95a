#pragma once
// Base of everything that races on the belt: a rigid body the belt pushes,
// pushed back along the belt when it turns too far from its centre
// rotation, given random pushes during a race, and sounding hits and one
// crash when it collides (at the contact, as loud as the hit is hard; each
// collision goes on to the belt's objectHit), and the fall when it leaves the
// belt. Race states call StartRandomForces and ObjectRemoved; the belt comes
// from the RaceContext at creation.

#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/math/MathTypes.h"
#include "race/objects/RandomForce.h"

namespace eng {
class Collider;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace eng

namespace runmat {

class Runmat;
class SpeedAnimator;

class RunmatObject : public eng::Behaviour {
  public:
    float displayScaleModifier = 1.0f;
    eng::Rigidbody* rigidBody = nullptr;
    bool showNameInUI = true;
    bool useOffCenterForce = false;
    eng::Vec3 offCenterForce{0.0f, 0.0f, -50.0f};
    eng::Transform* rotationReference = nullptr;
    std::vector<RandomForce> randomExtraForces;
    eng::Vec2 randomForceChangeRange{0.1f, 0.8f};
    SpeedAnimator* animator = nullptr;
    eng::Collider* mainCollider = nullptr;
    eng::Quat centerAngle{1.0f, 0.0f, 0.0f, 0.0f};
    eng::RoutineHandle forcesRoutine;
    Runmat* runmat = nullptr;
    int speedParam = 0;
    float lastHitSoundTime = -std::numeric_limits<float>::infinity();
    bool hasPlayedCrashSound = false;
    bool hasPlayedFallSound = false;

    // Collisions this fast (relative speed, m/s) or faster sound at full level,
    // slower ones proportionally softer: two cars brushing is a tap, a landing a crash.
    static constexpr float kFullHitSpeed = 8.0f;
    // The first collision off the belt is the landing after a fall, and the
    // fall itself is the race's big moment: neither is ever quieter than this.
    static constexpr float kMinCrashLevel = 0.6f;
    // The level of a collision sound at `speed`, 0..1.
    static float HitLevel(float speed);

    virtual float angleThreshold() const { return 45.0f; }
    void Awake() override;
    void Start() override;
    void Update() override;
    virtual void RecordCenter();
    virtual void StartRandomForces();
    virtual void ObjectRemoved();
    void FixedUpdate() override;
    virtual eng::Quat GetCompareQuaternion() const;
    void StopRandomForces();
    void LateUpdate() override;
    void OnDestroy() override;

    // The angle in degrees between two rotations (0 when equal).
    static float AngleBetween(eng::Quat a, eng::Quat b);

  protected:
    eng::Routine RandomForce_Routine();
    // The off-centre correction of every fixed step.
    void ApplyOffCenterForce();
    void OnCollisionSound(const eng::Collision& collision);

  private:
    eng::Connection collisionConnection_;
};

}  // namespace runmat
