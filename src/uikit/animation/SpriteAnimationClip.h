#pragma once
// The frames of a flip-book clip and their timing: a frame rate or a fixed
// interval per frame, hold times before and after the frames, a wrap mode and
// a speed. Answers which frame shows at a time and how long until it changes.

#include <memory>
#include <string>
#include <vector>

#include "uikit/animation/IAnimationSystem.h"
#include "uikit/animation/SimpleAnimationClip.h"

namespace eng {
class Sprite;
}

namespace runmat {

enum class FrameChangeMode { Framerate = 0, Interval = 1 };

class SpriteAnimationClip : public IAnimationClip {
  public:
    std::string name;
    FrameChangeMode m_FrameChangeMode = FrameChangeMode::Framerate;
    float frameRate = 25.0f;
    float m_IntervalBetweenFrames = 0.1f;
    float _holdOnStartTime = 0.0f;
    float _holdAtEndTime = 0.0f;
    WrapMode wrapMode = WrapMode::ClampForever;
    float m_Speed = 1.0f;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;

    FrameChangeMode frameChangeMode() const { return m_FrameChangeMode; }
    float holdOnStartTime() const { return _holdOnStartTime; }
    float holdAtEndTime() const { return _holdAtEndTime; }
    float speed() const override { return m_Speed; }
    void SetSpeed(float s) override { m_Speed = s; }
    float length() const override;
    // For a positive play time: sets the rate and interval to fit it.
    void SetLength(float value);
    float interval() const;

    const std::vector<std::shared_ptr<eng::Sprite>>& GetAllSprites() const { return sprites; }
    void SetSprites(std::vector<std::shared_ptr<eng::Sprite>> newSprites) {
        sprites = std::move(newSprites);
    }
    std::shared_ptr<eng::Sprite> GetSpriteAtTime(float t) const;
    float WrapTime(float t) const;
    float TimeToNextFrame(float currentTime) const;
    bool IsComplete(float t) const;
};

}  // namespace runmat
