/*
 * Keeps the keys in strictly increasing time and evaluates between them by binary search and a
 * cubic blend. The constructor, the factories and MoveKey pass new keys through AddKey, which
 * refuses a taken time, so neighbours never share one and their span can be divided by.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

bool EarlierThan(const Keyframe& key, float time) {
    return key.time < time;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    for (const Keyframe& key : keys)
        AddKey(key);
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return Curve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return Curve(
        {Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return Curve({Keyframe{timeStart, valueStart, 0.0f, 0.0f}});
    return Curve(
        {Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Negated so that a NaN time also ends here instead of reaching the search.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (!(time < keys_.back().time)) return keys_.back().value;
    // First key after `time`; it has a left neighbour because time > front.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(right - 1), *right, time);
}

float Curve::Hermite(const Keyframe& left, const Keyframe& right, float time) {
    // Zero times infinity is NaN, so the blend can't take an infinite tangent. The jump falls
    // exactly at the right key's time, where Evaluate has left this segment.
    if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
    const float span = right.time - left.time;
    const float s = (time - left.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second but s runs from 0 to 1, hence the factor span. Linear(0, 0, 2, 4) at
    // time 1: 0 + 0.125 * 2 * 2 + 0.5 * 4 - 0.125 * 2 * 2 = 2.
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value +
           h11 * span * right.inTangent;
}

int Curve::AddKey(Keyframe key) {
    // NaN has no place in the time order that the searches need.
    if (std::isnan(key.time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int Curve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f});
}

int Curve::MoveKey(int index, Keyframe key) {
    if (index < 0 || index >= length()) return -1;
    const Keyframe old = keys_[static_cast<std::size_t>(index)];
    // Taken out first so the key can keep its own time without counting as a duplicate. With times
    // 0, 1, 2, moving key 0 to 1.5 returns 1; a refused move puts the old key back.
    keys_.erase(keys_.begin() + index);
    const int moved = AddKey(key);
    if (moved < 0) keys_.insert(keys_.begin() + index, old);
    return moved;
}

bool Curve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

}  // namespace eng
