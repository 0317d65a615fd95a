/*
 * Packs positions, offsets and rotations into fixed-size byte slots and unpacks them again.
 * Positions and offsets are rounded to whole steps, while a rotation drops its largest component
 * and the reader rebuilds it from unit length. Each Read must mirror the layout of its Write, so
 * the two change together.
 */
#include "race/replay/PoseQuantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace runmat {

namespace {

// The int16 no position quantises to.
constexpr std::int16_t kAbsent = std::numeric_limits<std::int16_t>::min();
// Each of the three kept components of a unit quaternion lies in +-1/sqrt(2).
constexpr float kComponentRange = 0.70710678f;
constexpr int kComponentBits = 10;
constexpr std::uint32_t kComponentMax = (1u << kComponentBits) - 1u;

// The clamp stops at -32767, so a position far out of range can never turn into kAbsent. One metre
// at a step of 1/512 becomes 512.
std::int16_t Quantise16(float value, float step) {
    const float q = std::round(value / step);
    return static_cast<std::int16_t>(std::clamp(q, -32767.0f, 32767.0f));
}

void Put16(std::int16_t value, std::uint8_t* out) {
    const auto u = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(u & 0xFFu);
    out[1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t Get16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

}  // namespace

void PoseQuantizer::WritePosition(eng::Vec3 position, std::uint8_t* out) {
    for (int i = 0; i < 3; ++i)
        Put16(Quantise16(position[i], positionStep), out + 2 * i);
}

eng::Vec3 PoseQuantizer::ReadPosition(const std::uint8_t* in) {
    eng::Vec3 p;
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<float>(Get16(in + 2 * i)) * positionStep;
    return p;
}

void PoseQuantizer::WriteAbsent(std::uint8_t* out) {
    Put16(kAbsent, out);
    Put16(0, out + 2);
    Put16(0, out + 4);
}

// Only x carries the mark. Check this before ReadPosition, which would turn an absent slot into x
// = -64 without complaint.
bool PoseQuantizer::IsAbsent(const std::uint8_t* in) {
    return Get16(in) == kAbsent;
}

void PoseQuantizer::WriteOffset(eng::Vec3 offset, std::uint8_t* out) {
    for (int i = 0; i < 3; ++i) {
        // An offset of 0.1 gives 25.6, is stored as 26 and reads back as about 0.1016.
        const float q = std::clamp(std::round(offset[i] / offsetStep), -127.0f, 127.0f);
        out[i] = static_cast<std::uint8_t>(static_cast<std::int8_t>(q));
    }
}

eng::Vec3 PoseQuantizer::ReadOffset(const std::uint8_t* in) {
    eng::Vec3 p;
    for (int i = 0; i < 3; ++i)
        p[i] = static_cast<float>(static_cast<std::int8_t>(in[i])) * offsetStep;
    return p;
}

void PoseQuantizer::WriteRotation(eng::Quat rotation, std::uint8_t* out) {
    const float len = std::sqrt(glm::dot(rotation, rotation));
    // A zero quaternion has no direction to normalise, so it is stored as identity.
    const eng::Quat q = len > 0.0f ? rotation / len : eng::Quat(1, 0, 0, 0);
    // glm keeps (x, y, z, w) in q[0..3].
    int largest = 0;
    for (int i = 1; i < 4; ++i)
        if (std::abs(q[i]) > std::abs(q[largest])) largest = i;
    // The reader takes the positive root for the dropped component, so the whole quaternion is
    // negated when that component is negative.
    const float sign = q[largest] < 0.0f ? -1.0f : 1.0f;
    std::uint32_t packed = static_cast<std::uint32_t>(largest);
    // Bits 0 and 1 hold the dropped index; the others follow in index order at shifts 2, 12 and
    // 22, filling all 32 bits. A component of 0 scales to 511.5, is stored as 512 and reads back
    // as about 0.0007.
    for (int i = 0, shift = 2; i < 4; ++i) {
        if (i == largest) continue;
        const float unit = (sign * q[i] / kComponentRange + 1.0f) * 0.5f;
        const float scaled = std::round(std::clamp(unit, 0.0f, 1.0f) * kComponentMax);
        packed |= static_cast<std::uint32_t>(scaled) << shift;
        shift += kComponentBits;
    }
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>((packed >> (8 * i)) & 0xFFu);
}

eng::Quat PoseQuantizer::ReadRotation(const std::uint8_t* in) {
    const std::uint32_t packed =
        static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
        (static_cast<std::uint32_t>(in[2]) << 16) | (static_cast<std::uint32_t>(in[3]) << 24);
    const int largest = static_cast<int>(packed & 3u);
    eng::Quat q(1, 0, 0, 0);
    float sum = 0.0f;
    for (int i = 0, shift = 2; i < 4; ++i) {
        if (i == largest) continue;
        const float unit = static_cast<float>((packed >> shift) & kComponentMax) /
                           static_cast<float>(kComponentMax);
        q[i] = (unit * 2.0f - 1.0f) * kComponentRange;
        sum += q[i] * q[i];
        shift += kComponentBits;
    }
    // For written rotations the sum stays near 0.75 at most, because the largest component was
    // dropped. Other bytes can bring it to 1.5, where the floor at zero keeps the root from giving
    // NaN.
    q[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
    return glm::normalize(q);
}

}  // namespace runmat
