/*
 * Turns a playback time into a sprite by scaling it with the speed, folding it into the clip's
 * length and dividing what lies past the start hold into frames. The length, which covers both
 * holds and the frames but not the speed, is the basis for wrapping and completion. Both timing
 * modes go through the same steps and differ only in whether the frame rate or the fixed interval
 * is read.
 */
#include "uikit/animation/SpriteAnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace runmat {

float SpriteAnimationClip::length() const {
    float frames = static_cast<float>(sprites.size());
    if (m_FrameChangeMode == FrameChangeMode::Interval)
        return _holdOnStartTime + m_IntervalBetweenFrames * frames + _holdAtEndTime;
    // Without a positive rate the length is 0 and even the holds are dropped. Otherwise 50 frames
    // at 25 per second with holds of 0.5 and 0.2 give 2.7 seconds.
    if (frameRate <= 0.0f) return 0.0f;
    return _holdOnStartTime + frames / frameRate + _holdAtEndTime;
}

void SpriteAnimationClip::SetLength(float value) {
    // The negated test also turns away NaN, which a plain value <= 0 would let through.
    if (!(value > 0.0f) || sprites.empty()) return;
    float play = std::max(value - (_holdOnStartTime + _holdAtEndTime), 0.0f);
    float frames = static_cast<float>(sprites.size());
    if (play <= 0.0f) return;
    // Rate and interval are set together, so the length holds in either mode. Ten frames, holds
    // adding up to 1 and a value of 3 leave 2 seconds of play: rate 5, interval 0.2. A value no
    // longer than the holds changes nothing.
    frameRate = frames / play;
    m_IntervalBetweenFrames = play / frames;
}

float SpriteAnimationClip::interval() const {
    if (m_FrameChangeMode == FrameChangeMode::Interval) return m_IntervalBetweenFrames;
    return frameRate > 0.0f ? 1.0f / frameRate : 0.0f;
}

float SpriteAnimationClip::WrapTime(float t) const {
    float L = length();
    switch (wrapMode) {
        case WrapMode::PingPong:
            return eng::Mathf::PingPong(t, L);
        case WrapMode::Loop:
            return eng::Mathf::Repeat(t, L);
        case WrapMode::ClampForever:
            return std::clamp(t, 0.0f, std::max(L, 0.0f));
        default:
            // Once lands here: time L itself still shows the end of the clip, but anything later
            // goes back to 0, the first frame. ClampForever stays at L instead.
            return t <= L ? t : 0.0f;
    }
}

std::shared_ptr<eng::Sprite> SpriteAnimationClip::GetSpriteAtTime(float t) const {
    if (sprites.empty()) {
        eng::Log::Error("No Sprites have been added to animation clip " + name);
        return nullptr;
    }
    float w = WrapTime(m_Speed * t);
    float f =
        m_FrameChangeMode == FrameChangeMode::Interval
            ? (m_IntervalBetweenFrames > 0.0f ? (w - _holdOnStartTime) / m_IntervalBetweenFrames
                                              : 0.0f)
            : (w - _holdOnStartTime) * frameRate;
    int last = static_cast<int>(sprites.size()) - 1;
    // Times in the start hold give a negative f and clamp to the first frame, while the end hold
    // clamps to the last. At rate 25 with a 0.5 start hold, w = 0.6 gives f = 2.5 and so index 2.
    // The finite check comes first because converting NaN or infinity to int is undefined.
    int index = std::isfinite(f) ? std::clamp(static_cast<int>(std::floor(f)), 0, last) : 0;
    return sprites[index];
}

float SpriteAnimationClip::TimeToNextFrame(float currentTime) const {
    float w = WrapTime(currentTime);
    float L = length();
    float r;
    if (w < _holdOnStartTime) {
        r = _holdOnStartTime - w;
    } else if (w > L - _holdAtEndTime) {
        r = L - w;
    } else {
        float p = interval();
        r = p > 0.0f ? p - std::fmod(w - _holdOnStartTime, p) : 0.0f;
    }
    return m_Speed != 0.0f ? r / m_Speed : r;
}

bool SpriteAnimationClip::IsComplete(float t) const {
    if (wrapMode != WrapMode::ClampForever && wrapMode != WrapMode::Once) return false;
    // Length is in clip time and t in playback time, so a 1-second clip at speed 2 completes at t
    // = 0.5.
    return t >= length() / m_Speed;
}

}  // namespace runmat
