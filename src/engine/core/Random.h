#pragma once
// The engine's global random generator (xoshiro128**), seedable so that a
// headless race replays identically. Conventions every caller relies on:
//   Range(int a, int b)     uniform in [a, b); yields a when a >= b
//   Range(float a, float b) uniform in [a, b], both ends included
//   Value()                 uniform in [0, 1], both ends included
// Main thread only.

#include <cstdint>

#include "engine/math/MathTypes.h"

namespace eng {

class Random {
  public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static std::uint32_t NextUInt();

    static Vec3 InsideUnitSphere();
    static Vec3 OnUnitSphere();
    static Vec2 InsideUnitCircle();
    static Quat Rotation();
};

}  // namespace eng
