#pragma once
// Runs the race the window shows the way the race states do until the game
// flow drives it: registers the cars as the camera's targets (the player's
// team as the player's objects), takes a car that falls off the belt out of
// the race (camera weight 0, the dolly move once few are left, removed from
// the scene a moment later) and ends the race when one car is left or the
// belt's timer runs out. Built by SceneSetup after the harness releases the
// cars; holds no pointer past its own Refs.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class Transform;
}  // namespace eng

namespace runmat {

class Car;
class CameraDollyUpdater;
class CameraTargetUpdater;
class Runmat;
class TriggerEvents;

class RaceDirector : public eng::Behaviour {
  public:
    // Seconds a fallen car stays in the scene before it is removed.
    static constexpr double kFallenLingerSeconds = 2.0;

    struct Scene {
        Runmat* runmat = nullptr;
        TriggerEvents* endOfRunmat = nullptr;
        CameraTargetUpdater* targets = nullptr;
        CameraDollyUpdater* dolly = nullptr;
    };

    // Takes over the cars of a released race.
    void Begin(const Scene& scene, const std::vector<Car*>& cars);

    int carsLeft() const { return left_; }
    bool raceOver() const { return over_; }

    void Update() override;
    void OnDestroy() override;

  private:
    struct Racer {
        eng::Ref<Car> car;
        bool racing = true;
        double fellAt = -1.0;
    };
    void OnEndOfRunmat(eng::Collider& other);
    void EndRace();

    Scene scene_;
    std::vector<Racer> racers_;
    std::vector<eng::Transform*> playerObjects_;
    int left_ = 0;
    bool over_ = false;
    eng::Connection endConnection_;
    eng::Connection timerConnection_;
};

}  // namespace runmat
