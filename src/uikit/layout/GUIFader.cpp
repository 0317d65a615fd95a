/*
 * Runs a fade as a routine that moves the group's alpha a little each frame from where it stands
 * to its end value. SetVisible stops the routine in progress and starts Fade, or jumps to the end
 * when the component is inactive. The handle fadeRoutine doubles as the "is fading" state, so each
 * way out of a fade has to clear it.
 */
#include "uikit/layout/GUIFader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace runmat {

void GUIFader::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<eng::CanvasGroup>();
}

// Thresholds are compared with alpha, so they are kept in the same 0 to 1 range.
void GUIFader::SetFadeInRaycastThreshold(float v) {
    m_FadeInRaycastThreshold = std::clamp(v, 0.0f, 1.0f);
}

void GUIFader::SetFadeOutRaycastThreshold(float v) {
    m_FadeOutRaycastThreshold = std::clamp(v, 0.0f, 1.0f);
}

void GUIFader::SetVisible(bool visible, std::function<void()> onFadeComplete, float fadeTime) {
    if (fadeRoutine) StopRoutine(fadeRoutine);
    fadeRoutine = {};
    float end = visible ? 1.0f : 0.0f;
    if (!isActiveAndEnabled()) {
        // A hidden fader cannot run a routine; it takes its end state at once.
        if (canvasGroup) canvasGroup->SetAlpha(end);
        if (onFadeComplete) onFadeComplete();
        return;
    }
    fadeRoutine = StartRoutine(Fade(end, fadeTime, std::move(onFadeComplete)));
}

// Without a group the start equals the end, so the fade is over at its first step and the callback
// still runs. A wait comes before the first step and another after the last, so even a fade of
// zero time calls back two frames later.
eng::Routine GUIFader::Fade(float end, float time, std::function<void()> onFadeComplete) {
    eng::Ref<eng::CanvasGroup> group = canvasGroup;
    float a0 = group ? group->alpha() : end;
    float distance = std::abs(end - a0);
    float progress = 0.0f;
    if (group) group->blocksRaycasts = true;
    co_await eng::NextFrame();
    while (true) {
        if (progress >= 1.0f) {
            // Cleared before the callback, so that isFading() is false inside it and a SetVisible
            // made there does not stop the routine it is called from.
            fadeRoutine = {};
            if (onFadeComplete) onFadeComplete();
            co_return;
        }
        // A partial fade takes a partial time: from alpha 0.25 to 1 with time 0.2 the span is 0.15
        // s, and a 0.05 s frame moves alpha to 0.5. A span of zero finishes at once instead of
        // dividing by it.
        float span = time * distance;
        float dt = world().time().deltaTime;
        progress = span > 0.0f ? progress + dt / span : 1.0f;
        float alpha = a0 + (end - a0) * std::min(progress, 1.0f);
        if (group) {
            group->SetAlpha(alpha);
            if (affectRaycasts) {
                float threshold = end > a0 ? m_FadeInRaycastThreshold : m_FadeOutRaycastThreshold;
                // The threshold itself still blocks: at 0.5 a fade-out blocks at alpha 0.5 and
                // stops blocking below it.
                group->blocksRaycasts = alpha >= threshold;
            }
        }
        co_await eng::NextFrame();
    }
}

}  // namespace runmat
