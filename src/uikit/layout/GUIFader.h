#pragma once
// Fades a canvas group's opacity to 1 (visible) or 0 over a time scaled by
// the distance left to go, optionally switching whether the group blocks
// pointers as it passes a threshold. One fade at a time: a new SetVisible
// cancels the running one (its callback does not run).

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace runmat {

class GUIFader : public eng::Behaviour {
  public:
    eng::Ref<eng::CanvasGroup> canvasGroup;
    bool affectRaycasts = false;

    float defaultFadeTime() const { return m_DefaultFadeTime; }
    void SetDefaultFadeTime(float t) { m_DefaultFadeTime = t; }
    float fadeInRaycastThreshold() const { return m_FadeInRaycastThreshold; }
    void SetFadeInRaycastThreshold(float v);
    float fadeOutRaycastThreshold() const { return m_FadeOutRaycastThreshold; }
    void SetFadeOutRaycastThreshold(float v);

    void SetVisible(bool visible, std::function<void()> onFadeComplete, float fadeTime);
    void SetVisible(bool visible, float fadeTime) { SetVisible(visible, nullptr, fadeTime); }
    void SetVisible(bool visible, std::function<void()> onFadeComplete = nullptr) {
        SetVisible(visible, std::move(onFadeComplete), m_DefaultFadeTime);
    }
    bool isFading() const { return static_cast<bool>(fadeRoutine); }

    void Awake() override;

  private:
    eng::Routine Fade(float end, float time, std::function<void()> onFadeComplete);

    float m_DefaultFadeTime = 0.2f;
    float m_FadeInRaycastThreshold = 0.0f;
    float m_FadeOutRaycastThreshold = 0.0f;
    eng::RoutineHandle fadeRoutine;
};

}  // namespace runmat
