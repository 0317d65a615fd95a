/*
 * Animates a number and its change label with two routines that run one after the other.
 * ShowCurrency restarts Count and shows the label at full strength; when Count ends it starts
 * FadeGain, so the label stays up through the delay and the whole count. The stored handles let a
 * new amount cancel whichever routine is still running.
 */
#include "screens/mainui/AnimatedCurrencyDisplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "uikit/animation/SimpleAnimation.h"

namespace runmat {

void AnimatedCurrencyDisplay::Awake() {
    if (gainGroup) gainGroup->SetAlpha(0.0f);
}

void AnimatedCurrencyDisplay::ShowCurrency(int amount, float delay) {
    if (lastAmount_ == -1) {
        if (currencyText) currencyText->SetText(std::to_string(amount));
        lastAmount_ = amount;
        return;
    }
    if (animateRoutine_) StopRoutine(animateRoutine_);
    animateRoutine_ = StartRoutine(Count(lastAmount_, amount, delay));
    if (amount != lastAmount_) {
        const bool gain = amount > lastAmount_;
        if (gainText) {
            // The sign is chosen apart from the size, so going from 100 to 70 reads "-30".
            gainText->SetText(
                fmt::format("{}{}", gain ? "+" : "-", std::abs(amount - lastAmount_)));
            gainText->SetColor(gain ? gainColour : looseColour);
        }
        if (simpleAnimation) {
            simpleAnimation->Stop();
            simpleAnimation->Play();
        }
        // A fade left over from the previous change would pull the new label's alpha down again.
        if (fadeRoutine_) StopRoutine(fadeRoutine_);
        if (gainGroup) gainGroup->SetAlpha(1.0f);
    }
    lastAmount_ = amount;
}

eng::Routine AnimatedCurrencyDisplay::Count(int from, int to, float delay) {
    co_await eng::Wait(delay);
    const bool rising = to > from;
    if (rising && soundSource) soundSource->Play();
    float progress = 0.0f;
    while (progress < 1.0f) {
        // The lower bound on duration avoids a division by zero. With a duration of 0.8 and frames
        // of 0.2 seconds, a count from 100 to 200 shows 125 first.
        progress += world().time().deltaTime / std::max(duration, 1e-4f);
        // The last frame usually overshoots 1; the clamp makes the count end exactly on `to`.
        const float t = std::clamp(progress, 0.0f, 1.0f);
        const double shown = from + (to - from) * static_cast<double>(t);
        if (currencyText) currencyText->SetText(fmt::format("{:.0f}", shown));
        co_await eng::NextFrame();
    }
    if (soundSource) soundSource->Stop();
    animateRoutine_ = {};
    if (gainGroup && gainGroup->alpha() > 0.0f) fadeRoutine_ = StartRoutine(FadeGain());
}

eng::Routine AnimatedCurrencyDisplay::FadeGain() {
    co_await eng::Wait(gainHoldSeconds);
    float left = gainFadeSeconds;
    while (left > 0.0f && gainGroup) {
        left -= world().time().deltaTime;
        gainGroup->SetAlpha(std::max(0.0f, left / gainFadeSeconds));
        co_await eng::NextFrame();
    }
    fadeRoutine_ = {};
}

}  // namespace runmat
