/*
 * Draws all its random values from one process-wide xoshiro128** state, expanded from a 32-bit
 * seed by SplitMix64. Floats, vectors and rotations are built on NextUInt, and each call of it
 * advances the state, so an added or dropped draw shifts the results that follow.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace eng {
namespace {

struct State {
    std::uint32_t s[4];
};

std::uint32_t Rotl(std::uint32_t x, int k) {
    // k must be in 1..31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
}

State Seeded(std::uint32_t seed) {
    State state{};
    std::uint64_t x = seed;
    for (auto& word : state.s)
        word = SplitMix(x);
    // From an all-zero state the generator would return 0 forever.
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) state.s[0] = 1;
    return state;
}

State& Global() {
    // The fixed seed gives the same sequence in each run until InitState is called.
    static State state = Seeded(0x5EED);
    return state;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Global() = Seeded(seed);
}

std::uint32_t Random::NextUInt() {
    auto& s = Global().s;
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    // Taken before s[1] changes below; the update steps depend on their order.
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns its lower bound and uses up no draw.
    if (minInclusive >= maxExclusive) return minInclusive;
    // Widened to 64 bits because the distance between two ints can exceed the int range.
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for any span below 2^32.
    const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    // Range(0, 10) with a draw of 2^31 picks (2^31 * 10) >> 32 = 5.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the sum above could miss the upper bound, so it is returned exactly.
    if (t >= 1.0f) return maxInclusive;
    return v;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        // Rejecting points outside the sphere keeps the rest uniform; about 52% of the cube's
        // points pass, so two tries are typical.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        Vec3 p = InsideUnitSphere();
        const float len = glm::length(p);
        // Draws again when the point is too near the centre to be divided by its length reliably.
        if (len > 1e-4f) return p / len;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quat Random::Rotation() {
    // Shoemake's uniform random rotation.
    const float u1 = Value();
    const float u2 = Value() * 6.2831853f;
    const float u3 = Value() * 6.2831853f;
    // a * a + b * b = 1, so the quaternion has unit length up to rounding, which normalize
    // removes.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return glm::normalize(
        Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

}  // namespace eng
