#pragma once
// What every toolkit animation player offers (simple, sprite and grouped
// players), and what every clip offers.

#include <string>

namespace runmat {

class IAnimationSystem {
  public:
    virtual ~IAnimationSystem() = default;
    virtual bool isPlaying() const = 0;
    virtual void Play() = 0;
    virtual void Play(const std::string& clipName) = 0;
    virtual void Play(int clipIndex) = 0;
    virtual void Stop() = 0;
};

class IAnimationClip {
  public:
    virtual ~IAnimationClip() = default;
    virtual float speed() const = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual float length() const = 0;
};

}  // namespace runmat
