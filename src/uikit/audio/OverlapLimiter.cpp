#include "uikit/audio/OverlapLimiter.h"

#include <algorithm>

namespace runmat {

float OverlapLimiter::Level(const eng::AudioClip* clip, double now, float volume) {
    auto it = std::find_if(recent_.begin(), recent_.end(),
                           [clip](const Recent& r) { return r.clip == clip; });
    if (it == recent_.end()) it = recent_.insert(recent_.end(), Recent{clip, now, 0});
    // A clock that went back (a new world) starts a new window too.
    if (now - it->since >= kWindowSeconds || now < it->since) *it = {clip, now, 0};
    ++it->copies;
    return volume / static_cast<float>(it->copies);
}

}  // namespace runmat
