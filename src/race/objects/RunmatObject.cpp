/*
 * Gives a belt object its off-centre force, random pushes and sounds. Awake takes the belt from
 * RaceContext, so the context has to be filled before then; Start adds a collision relay that
 * feeds both the sound code and the belt's objectHit. StartRandomForces turns on the push routine
 * and the force that FixedUpdate applies, and ObjectRemoved turns both off. Two flags keep the
 * crash and fall sounds from repeating.
 */
#include "race/objects/RunmatObject.h"

#include <algorithm>
#include <cmath>

#include "common/logging/LogHub.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Euler.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "messages/config/GameConfig.h"
#include "race/belt/Runmat.h"
#include "race/context/RaceContext.h"
#include "race/objects/ColliderEvents.h"
#include "race/objects/SpeedAnimator.h"

namespace runmat {

float RunmatObject::AngleBetween(eng::Quat a, eng::Quat b) {
    // A quaternion and its negative are the same rotation, so abs picks the shorter angle, and min
    // keeps a rounding excess over 1 from making acos return NaN. A 90 degree turn has a dot of
    // about 0.707, whose acos is 45 degrees, doubled to 90.
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

void RunmatObject::Awake() {
    runmat = RaceContext::runmat();
}

void RunmatObject::Start() {
    if (animator) speedParam = animator->StringToHash("Speed");
    if (!mainCollider) {
        LogHub::Log(std::string("Main collider was null for object ") + gameObject().name());
        mainCollider = GetComponentInChildren<eng::Collider>();
    }
    auto* events = gameObject().AddComponent<ColliderEvents>();
    collisionConnection_ = events->CollisionEnterEvent.Connect([this](const eng::Collision& c) {
        OnCollisionSound(c);
        if (runmat) runmat->objectHit(*this, c);
    });
}

void RunmatObject::Update() {
    if (!animator || !runmat || !runmat->HasSettings()) return;
    animator->SetFloat(speedParam, runmat->SpeedRatio());
}

void RunmatObject::LateUpdate() {
    if (!rotationReference) return;
    const eng::Vec3 e = eng::Euler::ToEuler(rotationReference->rotation());
    rotationReference->SetRotation(eng::Euler::FromEuler(eng::Vec3(0.0f, e.y, e.z)));
}

eng::Quat RunmatObject::GetCompareQuaternion() const {
    if (!rotationReference) return eng::Quat(1, 0, 0, 0);
    const eng::Vec3 e = eng::Euler::ToEuler(rotationReference->rotation());
    return eng::Euler::FromEuler(eng::Vec3(0.0f, e.y, 0.0f));
}

// The centre is the identity rotation, not the heading at the time of the call, so deviation is
// measured from the world axes.
void RunmatObject::RecordCenter() {
    centerAngle = eng::Quat(1, 0, 0, 0);
}

void RunmatObject::FixedUpdate() {
    ApplyOffCenterForce();
}

void RunmatObject::ApplyOffCenterForce() {
    if (!useOffCenterForce || !rigidBody) return;
    if (AngleBetween(centerAngle, GetCompareQuaternion()) < angleThreshold()) return;
    // Off the belt the force stops, even while useOffCenterForce is still set.
    if (!runmat || !runmat->IsInRunmatBounds(transform())) return;
    rigidBody->AddForce(offCenterForce * world().time().fixedDeltaTime,
                        eng::ForceMode::VelocityChange);
}

void RunmatObject::StartRandomForces() {
    if (!randomExtraForces.empty()) forcesRoutine = StartRoutine(RandomForce_Routine());
    RecordCenter();
    useOffCenterForce = true;
}

void RunmatObject::StopRandomForces() {
    if (forcesRoutine) StopRoutine(forcesRoutine);
    forcesRoutine = {};
    useOffCenterForce = false;
}

float RunmatObject::HitLevel(float speed) {
    // Half of kFullHitSpeed gives 0.5; faster impacts stay at 1.
    return std::clamp(speed / kFullHitSpeed, 0.0f, 1.0f);
}

void RunmatObject::ObjectRemoved() {
    showNameInUI = false;
    StopRandomForces();
    // Each of the object's colliders that crosses the belt's end removes it
    // again; it tips over once.
    const ClipRef& fall = RaceContext::sounds().fallSound;
    if (hasPlayedFallSound || !fall || !RaceContext::SoundOn()) return;
    // Set only when the sound is about to play, so a removal while sound is off does not use it
    // up.
    hasPlayedFallSound = true;
    const float speed = rigidBody ? glm::length(rigidBody->velocity()) : 0.0f;
    RaceContext::audio()->PlayClipAtPoint(fall, transform().position(),
                                          std::max(kMinCrashLevel, HitLevel(speed)));
}

eng::Routine RunmatObject::RandomForce_Routine() {
    while (true) {
        co_await eng::Wait(eng::Random::Range(0.8f, 1.2f));
        float ratio = 0.0f;
        if (runmat && runmat->HasSettings()) ratio = std::clamp(runmat->SpeedRatio(), 0.0f, 1.0f);
        // Blends from x at a standstill to y at full speed: a range of 0.2 to 0.6 at ratio 0.5
        // gives 0.4. The second draw below halves that, so about one tick in five pushes.
        const float chance = randomForceChangeRange.x +
                             (randomForceChangeRange.y - randomForceChangeRange.x) * ratio;
        if (eng::Random::Value() >= chance || eng::Random::Value() <= 0.5f) continue;
        if (randomExtraForces.empty() || !rigidBody) continue;
        const RandomForce& push = randomExtraForces[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(randomExtraForces.size())))];
        rigidBody->AddForce(push.force, eng::ForceMode::Impulse);
        rigidBody->AddTorque(push.rotationForce, eng::ForceMode::Impulse);
    }
}

void RunmatObject::OnCollisionSound(const eng::Collision& collision) {
    if (!RaceContext::SoundOn()) return;
    const float now = static_cast<float>(world().time().time);
    const GameConfig* config = RaceContext::config();
    // Even with a quiet time of 0 the later test needs a strictly newer time, so several contacts
    // in one physics step give one hit sound at most.
    const float quiet = config && config->root ? config->root->timeBetweenHitSounds : 0.0f;
    const RaceSounds& sounds = RaceContext::sounds();
    ClipRef clip;
    float level = HitLevel(glm::length(collision.relativeVelocity));
    const bool inBounds = runmat && runmat->IsInRunmatBounds(transform());
    // Contacts on the belt, and those after the crash, count as hits. The first contact off the
    // belt is the crash: it ignores the quiet time and is raised to a minimum level.
    if (inBounds || hasPlayedCrashSound) {
        if (now > lastHitSoundTime + quiet && !sounds.hitSounds.empty())
            clip = sounds.hitSounds[static_cast<std::size_t>(
                eng::Random::Range(0, static_cast<int>(sounds.hitSounds.size())))];
    } else {
        if (!sounds.crashSounds.empty())
            clip = sounds.crashSounds[static_cast<std::size_t>(
                eng::Random::Range(0, static_cast<int>(sounds.crashSounds.size())))];
        hasPlayedCrashSound = true;
        level = std::max(level, kMinCrashLevel);
    }
    // At the contact, not at the other object's origin: for the hall floor
    // that would be its centre, far from where the car lands.
    if (clip) RaceContext::audio()->PlayClipAtPoint(clip, collision.point, level);
    // Stamped for silent contacts too, so the quiet time runs from the last contact, not the last
    // sound: with 0.5 s, contacts at 1.0, 1.3 and 1.6 s after a pause sound only at 1.0.
    lastHitSoundTime = now;
}

void RunmatObject::OnDestroy() {
    // The callback captures this, so it must not stay connected once the object is gone.
    collisionConnection_.Disconnect();
}

}  // namespace runmat
