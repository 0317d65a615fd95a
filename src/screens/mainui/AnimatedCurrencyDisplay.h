#pragma once
// A coin count that moves: the first amount is shown at once, every later
// one counts from the last amount asked for to the new one over `duration`
// (after a delay), with a "+N" or "-N" change label that pops in and fades.
// The top bar owns one; it runs on the world's clock.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/MathTypes.h"

namespace eng {
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace eng

namespace runmat {

class SimpleAnimation;

class AnimatedCurrencyDisplay : public eng::Behaviour {
  public:
    // Seconds the change label stays before it fades out.
    static constexpr float gainHoldSeconds = 0.8f;
    static constexpr float gainFadeSeconds = 0.3f;

    // Scene-editor fields.
    eng::Text* currencyText = nullptr;
    float duration = 0.8f;
    eng::Text* gainText = nullptr;
    // Fades the change label; hidden while nothing changed.
    eng::CanvasGroup* gainGroup = nullptr;
    SimpleAnimation* simpleAnimation = nullptr;
    eng::Color gainColour{0.3f, 0.76f, 0.54f, 1.0f};
    eng::Color looseColour{0.94f, 0.39f, 0.35f, 1.0f};
    eng::AudioSource* soundSource = nullptr;

    void ShowCurrency(int amount, float delay);
    // -1 until the first ShowCurrency.
    int lastAmount() const { return lastAmount_; }
    bool counting() const { return static_cast<bool>(animateRoutine_); }

    void Awake() override;

  private:
    eng::Routine Count(int from, int to, float delay);
    eng::Routine FadeGain();

    int lastAmount_ = -1;
    eng::RoutineHandle animateRoutine_;
    eng::RoutineHandle fadeRoutine_;
};

}  // namespace runmat
