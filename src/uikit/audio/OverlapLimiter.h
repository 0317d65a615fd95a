#pragma once
// Keeps copies of one clip started together from adding up past full scale
// (every car revving at the start, six cars tipping over the belt's end at
// once): within kWindowSeconds of a clip's first start, the n-th copy plays
// at 1/n of its level. Every copy still plays, so whoever counts on a sound
// hears it. A sound player owns one and asks it before every one-shot; it
// allocates nothing for its first 16 clips.

#include <vector>

namespace eng {
class AudioClip;
}

namespace runmat {

class OverlapLimiter {
  public:
    static constexpr double kWindowSeconds = 0.15;

    OverlapLimiter() { recent_.reserve(16); }
    // The level to play `clip` at, at time `now` (seconds), for a wanted `volume`.
    float Level(const eng::AudioClip* clip, double now, float volume);

  private:
    struct Recent {
        const eng::AudioClip* clip;
        double since;
        int copies;
    };
    std::vector<Recent> recent_;
};

}  // namespace runmat
