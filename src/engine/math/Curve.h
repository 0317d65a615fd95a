#pragma once
// A key-framed float curve: keys of (time, value, in/out tangent), cubic
// Hermite between neighbouring keys, the end values held outside the key
// range. Built by content code or the helpers below; evaluated by game code.

#include <vector>

namespace eng {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per second) arriving at and leaving the key. An infinite
    // tangent makes the segment a step: it holds the left key's value.
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class Curve {
  public:
    Curve() = default;
    // Keys in any order; a key whose time is already taken is dropped.
    explicit Curve(std::vector<Keyframe> keys);

    // From (timeStart, valueStart) to (timeEnd, valueEnd) in a straight line.
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // value from timeStart to timeEnd (and, like every curve, beyond).
    static Curve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends, smooth in between.
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 for a curve without keys; the first/last value before/after the keys.
    float Evaluate(float time) const;

    // Inserts in time order and returns the key's index, or -1 (and changes
    // nothing) when a key already sits at that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value);
    // Replaces key `index` (re-sorting); returns its new index, or -1 when the
    // index is out of range or another key sits at the new time.
    int MoveKey(int index, Keyframe key);
    // False when the index is out of range.
    bool RemoveKey(int index);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }

  private:
    static float Hermite(const Keyframe& left, const Keyframe& right, float time);

    std::vector<Keyframe> keys_;
};

}  // namespace eng
