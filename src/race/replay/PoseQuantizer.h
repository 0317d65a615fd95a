#pragma once
// The compact forms of a pose that a replay keeps per fixed step: a world
// position in three int16 (1/512 m, +-64 m), a small local offset in three
// int8 (1/256 m, +-0.5 m) and a unit rotation in 32 bits (the three smallest
// components, 10 bits each, and which one was dropped). Pure functions; the
// bytes are little-endian, so a recording reads the same on every machine.

#include <cstdint>

#include "engine/math/MathTypes.h"

namespace runmat {

class PoseQuantizer {
  public:
    static constexpr int positionBytes = 6;
    static constexpr int offsetBytes = 3;
    static constexpr int rotationBytes = 4;
    static constexpr float positionStep = 1.0f / 512.0f;
    static constexpr float offsetStep = 1.0f / 256.0f;

    // Values past the range are clamped to its edge.
    static void WritePosition(eng::Vec3 position, std::uint8_t* out);
    static eng::Vec3 ReadPosition(const std::uint8_t* in);
    // A position slot that holds no pose: the object was not in the scene.
    static void WriteAbsent(std::uint8_t* out);
    static bool IsAbsent(const std::uint8_t* in);

    static void WriteOffset(eng::Vec3 offset, std::uint8_t* out);
    static eng::Vec3 ReadOffset(const std::uint8_t* in);

    // q and -q are the same rotation; either comes back as one of them.
    static void WriteRotation(eng::Quat rotation, std::uint8_t* out);
    static eng::Quat ReadRotation(const std::uint8_t* in);
};

}  // namespace runmat
