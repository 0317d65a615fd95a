/*
 * Turns hits into a decaying camera wobble. AddTrauma raises one stored level, Update wears it
 * down by world time, and Perturb reads it to offset a pose through five channels of Noise.
 * Perturb changes no state of its own, so reading the shake does not use it up.
 */
#include "engine/rig/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace eng {

namespace {

// A well-mixed 32-bit hash (lowbias32): lattice values of the noise.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Nested hashing of seed, channel and index gives neighbouring points unrelated values. The top 24
// bits fit a float exactly and map to -1 up to, but not including, 1.
float Lattice(std::uint32_t seed, int channel, std::int64_t index) {
    const std::uint32_t h = Mix(seed ^ Mix(static_cast<std::uint32_t>(channel) * 0x9E3779B9u ^
                                           Mix(static_cast<std::uint32_t>(index))));
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

}  // namespace

void CameraShake::AddTrauma(float amount) {
    if (!isActiveAndEnabled()) return;
    trauma_ = std::max(trauma_, std::clamp(amount, 0.0f, 1.0f));
}

void CameraShake::Update() {
    trauma_ = std::max(0.0f, trauma_ - recovery * world().time().deltaTime);
}

void CameraShake::OnDisable() {
    trauma_ = 0.0f;
}

float CameraShake::Noise(int channel, double time) const {
    // Value noise: random values at the lattice points, eased between them.
    const double x = time * static_cast<double>(frequency);
    const double floor = std::floor(x);
    const auto index = static_cast<std::int64_t>(floor);
    const float t = static_cast<float>(x - floor);
    // The easing curve is flat at t = 0 and t = 1, so the motion has no kink where two lattice
    // intervals meet.
    const float ease = t * t * (3.0f - 2.0f * t);
    const float a = Lattice(seed, channel, index);
    const float b = Lattice(seed, channel, index + 1);
    return a + (b - a) * ease;
}

void CameraShake::Perturb(Vec3& position, Quat& rotation) const {
    if (!isActiveAndEnabled() || trauma_ <= 0.0f) return;
    // Squared: small hits barely move the view, big ones clearly do.
    const float shake = trauma_ * trauma_;
    const double now = world().time().time;
    // Both axes are taken before the rotation is shaken below, so the offset stays in the unshaken
    // view plane.
    const Vec3 right = rotation * Vec3(1, 0, 0);
    const Vec3 up = rotation * Vec3(0, 1, 0);
    position += (right * Noise(0, now) + up * Noise(1, now)) * (maxOffset * shake);
    const Vec3 angles(Noise(2, now), Noise(3, now), Noise(4, now));
    rotation = rotation * Euler::FromEuler(angles * (maxAngle * shake));
}

}  // namespace eng
