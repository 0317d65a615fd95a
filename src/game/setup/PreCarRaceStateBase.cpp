/*
 * Takes spawned cars into the round and holds them still until the race. SetupCar registers a car
 * and blocks its movement, FixedUpdate cancels sideways motion while it falls, and
 * FreezeWhenSettled later makes its body kinematic. A derived state must set baseCarRound before
 * its first SetupCar call.
 */
#include "game/setup/PreCarRaceStateBase.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseCarRound.h"
#include "race/objects/Car.h"

namespace runmat {

void PreCarRaceStateBase::Awake() {
    SetEnabled(false);
}

// Compares addresses without dereferencing baseCarRound, which may dangle once Game has dropped
// the round.
BaseCarRound* PreCarRaceStateBase::LiveRound() const {
    const Game* game = Game::instance;
    if (!game || !baseCarRound || game->currentRound.get() != baseCarRound) return nullptr;
    return baseCarRound;
}

void PreCarRaceStateBase::SetupCar(Car* car) {
    if (!car || !baseCarRound) return;
    baseCarRound->currentCars.push_back(car);
    baseCarRound->activeCars.push_back(car);
    car->canMove = false;
    if (car->rigidBody) car->rigidBody->SetVelocity(eng::Vec3(0.0f));
    StartRoutine(FreezeWhenSettled(car));
    const Game& game = *Game::instance;
    const CarConfig* carConfig =
        game.config.root && game.config.root->carConfig ? &*game.config.root->carConfig : nullptr;
    if (carConfig && carConfig->randomCarStartYRotation) {
        const Range& yaw = *carConfig->randomCarStartYRotation;
        car->transform().Rotate(eng::Vec3(0.0f, eng::Random::Range(yaw.min, yaw.max), 0.0f));
    }
    const ConfigCarPreset* preset = game.FindCarPreset(*car);
    if (!preset) {
        eng::Log::Error("no car preset \"" + car->nameId + "\" for a car on the grid");
        return;
    }
    car->InitPresetData(*preset);
}

// The car and its canMove flag are tested after the wait, because it may have been destroyed or
// released to race in the meantime.
eng::Routine PreCarRaceStateBase::FreezeWhenSettled(eng::Ref<Car> car) {
    co_await eng::Wait(settleSeconds);
    if (car && !car->canMove && car->rigidBody) car->rigidBody->SetKinematic(true);
}

// Only the vertical part survives: a velocity of (2, -3, 1) becomes (0, -3, 0).
void PreCarRaceStateBase::RemoveHorizontalDrift(RunmatObject& object) {
    eng::Rigidbody* body = object.rigidBody;
    if (!body || body->isKinematic()) return;
    const eng::Vec3 v = body->velocity();
    body->SetVelocity({0.0f, v.y, 0.0f});
}

void PreCarRaceStateBase::FixedUpdate() {
    BaseCarRound* round = LiveRound();
    if (!round) return;
    for (Car* car : round->currentCars)
        if (car) RemoveHorizontalDrift(*car);
}

}  // namespace runmat
