#pragma once
// Turns a CustomButton's broadcast states into looks: the normal look is the
// button's appearance when it starts; pressed, disabled and disabled-pressed
// looks come from settings assets (the normal look when one is missing).
// Each change sets colour, sprite, material and label looks at once and
// tweens the scale (and, when the offset changes, the anchored position)
// over 0.08 seconds.

#include <memory>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "uikit/buttons/ButtonSelectionState.h"
#include "uikit/buttons/ButtonTransitionStateAsset.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace runmat {

class CustomButton;

class ButtonTransitionAsset : public eng::Behaviour {
  public:
    static constexpr float scaleTime = 0.08f;

    // Scene-editor fields.
    eng::Ref<CustomButton> button;
    eng::Ref<eng::Image> alternateTargetGraphic;
    bool scaleTargetGraphic = false;
    bool ignoreText = false;
    bool ignoreMaterial = false;
    bool ignoreColor = false;
    bool ignoreSprite = false;
    std::shared_ptr<ButtonTransitionStateAsset> disabledState;
    std::shared_ptr<ButtonTransitionStateAsset> pressedState;
    std::shared_ptr<ButtonTransitionStateAsset> disabledPressedState;

    // Runtime.
    bool listenersAdded = false;
    eng::RectTransform* buttonTransform() const { return buttonTransform_.get(); }
    eng::Vec3 normalScale{1.0f};
    eng::Vec2 originalPosition{0.0f};

    const std::shared_ptr<ButtonTransitionStateAsset>& normalState() const { return m_NormalState; }
    void SetNormalState(std::shared_ptr<ButtonTransitionStateAsset> state);
    const std::shared_ptr<ButtonTransitionStateAsset>& currentState() const {
        return currentState_;
    }
    eng::Image* image() const { return m_Image.get(); }

    void Init();
    void OnStateChanged(ButtonSelectionState state);
    void SetTransitionState(const std::shared_ptr<ButtonTransitionStateAsset>& state);
    void ResetState();

    void Awake() override { Init(); }
    void OnEnable() override { Init(); }
    void Start() override;

  private:
    eng::Routine CaptureOriginalPosition();

    std::shared_ptr<ButtonTransitionStateAsset> m_NormalState;
    std::shared_ptr<ButtonTransitionStateAsset> currentState_;
    eng::Ref<eng::Image> m_Image;
    eng::Ref<eng::RectTransform> buttonTransform_;
    std::vector<eng::Ref<eng::Text>> buttonText_;
    eng::Tween scaleTween_;
    eng::Tween positionTween_;
};

}  // namespace runmat
