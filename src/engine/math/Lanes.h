#pragma once
// Four floats (or 32-bit ints) side by side, for code that does the same
// arithmetic on four things at once: GCC's and Clang's vector extensions,
// which map to one SSE or wasm SIMD instruction per operation (or to four
// scalar ones without SIMD). Each lane rounds as the same scalar expression
// would, so lane code gives the scalar code's results bit for bit as long as
// it keeps the scalar code's order of operations.
// Comparisons give an Int4 mask: -1 in the lanes where they hold, 0 elsewhere.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathTypes.h"

#if !defined(__GNUC__)
#error "Lanes.h needs the GCC/Clang vector extensions"
#endif

namespace eng {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));

inline Float4 Splat(float v) {
    return Float4{v, v, v, v};
}

inline Int4 Splat(std::int32_t v) {
    return Int4{v, v, v, v};
}

// a where mask is set, b elsewhere.
inline Float4 Select(Int4 mask, Float4 a, Float4 b) {
    return reinterpret_cast<Float4>((reinterpret_cast<Int4>(a) & mask) |
                                    (reinterpret_cast<Int4>(b) & ~mask));
}

inline Int4 Select(Int4 mask, Int4 a, Int4 b) {
    return (a & mask) | (b & ~mask);
}

// As std::min and std::max, NaNs included: the first argument unless the
// comparison holds.
inline Float4 Min(Float4 a, Float4 b) {
    return Select(b < a, b, a);
}

inline Float4 Max(Float4 a, Float4 b) {
    return Select(a < b, b, a);
}

inline Float4 Abs(Float4 v) {
    return reinterpret_cast<Float4>(reinterpret_cast<Int4>(v) & Splat(0x7fffffff));
}

// Correctly rounded, as std::sqrt: one instruction where SSE has it.
inline Float4 Sqrt(Float4 v) {
#if defined(__SSE__)
    return __builtin_ia32_sqrtps(v);
#else
    return Float4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

// A vector per lane. The products and sums go as glm's do for a Vec3, term
// for term.
struct Vec3x4 {
    Float4 x, y, z;
};

inline Vec3x4 Splat(Vec3 v) {
    return {Splat(v.x), Splat(v.y), Splat(v.z)};
}

inline Vec3x4 operator+(const Vec3x4& a, const Vec3x4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3x4 operator-(const Vec3x4& a, const Vec3x4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3x4 operator*(const Vec3x4& a, Float4 s) {
    return {a.x * s, a.y * s, a.z * s};
}

inline Vec3x4 operator*(const Vec3x4& a, const Vec3x4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

inline Float4 Dot(const Vec3x4& a, const Vec3x4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vec3x4 Cross(const Vec3x4& a, const Vec3x4& b) {
    return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

inline Vec3x4 Select(Int4 mask, const Vec3x4& a, const Vec3x4& b) {
    return {Select(mask, a.x, b.x), Select(mask, a.y, b.y), Select(mask, a.z, b.z)};
}

inline Vec3 Lane(const Vec3x4& v, int lane) {
    return Vec3(v.x[lane], v.y[lane], v.z[lane]);
}

// The least and the greatest of the lanes.
inline float LeastOf(Float4 v) {
    return std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
}

inline float GreatestOf(Float4 v) {
    return std::max(std::max(v[0], v[1]), std::max(v[2], v[3]));
}

// Whether any lane of a mask is set.
inline bool Any(Int4 mask) {
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
}

}  // namespace eng
