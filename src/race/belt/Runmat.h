#pragma once
// The moving belt. It does not move: every physics step it pushes the bodies
// in its force list (and, through its trigger, every body over it) with
// `force` scaled by the speed multiplier, scrolls its surface texture to
// match and arms the front push volume. During a race IncreaseSpeed() runs
// the multiplier along the settings' curve, once per rendered frame, and
// raises onRaceTimerEnd when the curve's duration is over. A racing object
// raises objectHit with itself for each new contact it makes (a hit between
// two of them is raised by both), for effects that follow the race. The wheels keep
// the force list (AddRigidbody/RemoveRigidbody); the set-up and race states
// drive the speed.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/physics/Rigidbody.h"
#include "race/belt/RunmatSettings.h"

namespace eng {
class BoxCollider;
struct Collision;
class MeshRenderer;
class Texture;
}  // namespace eng

namespace runmat {

class RunmatObject;
class TriggerEvents;
class TriggerPush;

class Runmat : public eng::Behaviour {
  public:
    Runmat();

    eng::Event<> onRaceTimerEnd;
    eng::Event<RunmatObject&, const eng::Collision&> objectHit;
    eng::MeshRenderer* meshRenderer = nullptr;
    float forceMultiplier = 1.0f;
    eng::Vec3 force{0.0f};
    eng::ForceMode forceMode = eng::ForceMode::Acceleration;
    eng::Vec2 materialScroll{0.0f};
    TriggerEvents* trigger = nullptr;
    std::vector<TriggerEvents*> autoBoostTriggers;
    eng::BoxCollider* boundsCollider = nullptr;
    TriggerPush* frontTriggerPush = nullptr;
    eng::RoutineHandle increaseSpeedRoutine;
    std::shared_ptr<RunmatSettings> settings;
    std::vector<eng::Ref<eng::Rigidbody>> toApplyForceTo;
    eng::Bounds bounds;

    bool HasSettings() const { return settings != nullptr; }
    // The curve at progress 1; throws std::logic_error without settings
    // (readers check HasSettings first).
    float MaxSpeed() const;
    // forceMultiplier / MaxSpeed, 0 when MaxSpeed is 0.
    float SpeedRatio() const;

    void IncreaseSpeed();
    void StopSpeedIncrease();
    void AddRigidbody(eng::Rigidbody* rb);
    void RemoveRigidbody(eng::Rigidbody* rb);
    bool HasRigidbody(eng::Rigidbody* rb) const;
    // One of autoBoostTriggers, uniformly; nullptr (and an error) when empty.
    TriggerEvents* GetRandomTrigger() const;
    bool IsInRunmatBounds(const eng::Transform& t) const;
    float GetPositionRatio(const eng::Transform& t) const;
    void SetRunmatTexture(std::shared_ptr<eng::Texture> texture);
    void InitWithSettings(std::shared_ptr<RunmatSettings> s) { settings = std::move(s); }
    float GetMultiplier() const;
    static float FixOffset(float offsetVal);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    eng::Routine IncreaseSpeed_Routine(float duration);
    void OnStayInTrigger(eng::Collider& other);

    eng::Connection stayConnection_;
};

}  // namespace runmat
