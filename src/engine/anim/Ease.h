#pragma once
// The tweening library's easing curves (glm's easing functions) by name.
// Evaluate maps progress 0..1 to eased progress; 0 -> 0 and 1 -> 1 for every
// curve, the Back and Elastic families overshoot in between.

namespace eng {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};

// The default for tweens that name no curve.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);

}  // namespace eng
