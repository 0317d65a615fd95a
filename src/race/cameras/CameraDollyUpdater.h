#pragma once
// Moves the belt camera along its dolly track once, over dollyDuration, when
// few race objects are left (TryUpdateDolly); ResetPosition puts it back.

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {
class TrackedDolly;
class VirtualCamera;
}  // namespace eng

namespace runmat {

class CameraDollyUpdater : public eng::Behaviour {
  public:
    eng::VirtualCamera* camera = nullptr;
    eng::Vec2 dollyRange{0.0f, 1.0f};
    int threshold = 2;
    float dollyDuration = 0.75f;
    eng::TrackedDolly* dollyComp = nullptr;
    eng::RoutineHandle dollyRoutine;
    bool dollying = false;

    void TryUpdateDolly(int value);
    void ResetPosition();
    void SetDollyPosition(float dollyPosition);

    void Start() override;

  private:
    eng::Routine Dolly_Routine();
    void StopMove();
};

}  // namespace runmat
