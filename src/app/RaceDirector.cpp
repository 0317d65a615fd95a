/*
 * Follows a race from the release of the cars to its end. Begin fills the racer list, points the
 * camera at it and connects two events: a collider reaching the belt's end, and the belt's timer.
 * Both lead to EndRace, while Update later clears away the cars that fell.
 */
#include "app/RaceDirector.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/rig/VirtualCamera.h"
#include "race/belt/Runmat.h"
#include "race/belt/TriggerEvents.h"
#include "race/cameras/CameraDollyUpdater.h"
#include "race/cameras/CameraTargetUpdater.h"
#include "race/objects/Car.h"

namespace runmat {

// Can be called again for another race: the lists are rebuilt, and the old connections are dropped
// even when the new scene has no trigger or belt. Null cars are skipped, so left_ counts real
// ones.
void RaceDirector::Begin(const Scene& scene, const std::vector<Car*>& cars) {
    scene_ = scene;
    racers_.clear();
    playerObjects_.clear();
    std::vector<eng::Transform*> objects;
    for (Car* car : cars) {
        if (!car) continue;
        racers_.push_back({car, true, -1.0});
        objects.push_back(&car->transform());
        if (car->team == Team::Player) playerObjects_.push_back(&car->transform());
    }
    left_ = static_cast<int>(racers_.size());
    over_ = false;
    if (scene_.targets) scene_.targets->SetTargets(objects, playerObjects_);
    if (scene_.dolly) {
        scene_.dolly->ResetPosition();
        scene_.dolly->TryUpdateDolly(left_);
        // The camera framed an empty group while the cars were placed; it
        // starts the race on them instead of panning over from there.
        if (scene_.dolly->camera) scene_.dolly->camera->Snap();
    }
    endConnection_.Disconnect();
    timerConnection_.Disconnect();
    if (scene_.endOfRunmat)
        endConnection_ = scene_.endOfRunmat->TriggerEnterEvent.Connect(
            [this](eng::Collider& c) { OnEndOfRunmat(c); });
    if (scene_.runmat)
        timerConnection_ = scene_.runmat->onRaceTimerEnd.Connect([this] { EndRace(); });
}

// The racing flag makes a car count once, even if several of its colliders enter the trigger;
// colliders that belong to no car are ignored.
void RaceDirector::OnEndOfRunmat(eng::Collider& other) {
    Car* car = other.gameObject().GetComponentInParent<Car>();
    if (!car) return;
    for (Racer& r : racers_) {
        if (r.car.get() != car || !r.racing) continue;
        r.racing = false;
        r.fellAt = world().time().time;
        car->ObjectRemoved();
        --left_;
        if (scene_.targets) scene_.targets->UpdateWeightForTransform(&car->transform(), 0.0f);
        if (scene_.dolly) scene_.dolly->TryUpdateDolly(left_);
        if (left_ <= 1) EndRace();
        return;
    }
}

// Runs its body once per race, since the last fall and the timer can both call it. With one car
// left that car is logged as the winner.
void RaceDirector::EndRace() {
    if (over_) return;
    over_ = true;
    if (scene_.runmat) scene_.runmat->StopSpeedIncrease();
    if (scene_.targets) scene_.targets->ClearTargets();
    if (left_ != 1) {
        eng::Log::Info("race over: the belt's timer ran out with " + std::to_string(left_) +
                       " cars on it");
        return;
    }
    for (const Racer& r : racers_)
        if (r.racing && r.car)
            eng::Log::Info("race over: " + r.car->gameObject().name() + " is the last car left");
}

// A car that fell at 10.0 is destroyed in the first update at 12.0 or later. Setting fellAt back
// to -1 keeps it from being handled twice.
void RaceDirector::Update() {
    const double now = world().time().time;
    for (Racer& r : racers_) {
        if (r.fellAt < 0.0 || now - r.fellAt < kFallenLingerSeconds) continue;
        r.fellAt = -1.0;
        if (r.car) world().Destroy(&r.car->gameObject());
    }
}

// Both handlers capture this, so they must be disconnected before the director goes away.
void RaceDirector::OnDestroy() {
    endConnection_.Disconnect();
    timerConnection_.Disconnect();
}

}  // namespace runmat
