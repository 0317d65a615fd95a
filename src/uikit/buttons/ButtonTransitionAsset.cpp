/*
 * Listens to a button's state broadcasts and gives its image, labels and transform the matching
 * look. Init gathers the targets and records the starting appearance as the normal look, and
 * OnStateChanged maps each state to an asset. SetTransitionState then applies that asset and
 * remembers it as current, because the next change takes its ease and starting offset from the
 * look being left. Once the first frame ends, the resting position is captured and the current
 * look is applied again.
 */
#include "uikit/buttons/ButtonTransitionAsset.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void ButtonTransitionAsset::Init() {
    // Awake and OnEnable both call this, and the flag keeps the listener from being added twice.
    // It is set only near the end, so a call that finds no button can be repeated on the next
    // enable.
    if (listenersAdded) return;
    if (!button) button = GetComponent<CustomButton>();
    if (!button) return;
    button->onStateChanged.AddListener(this, [this](ButtonSelectionState s) { OnStateChanged(s); });
    // The button's built-in transition is switched off so that it does not change the same graphic
    // as this class.
    button->transition = eng::Selectable::Transition::None;

    m_Image = alternateTargetGraphic ? alternateTargetGraphic.get()
                                     : dynamic_cast<eng::Image*>(button->targetGraphic());
    eng::Transform* scaleTarget =
        scaleTargetGraphic && m_Image ? &m_Image->transform() : &button->transform();
    // The cast gives null for a transform that is not a RectTransform, and SetTransitionState then
    // does nothing at all.
    buttonTransform_ = dynamic_cast<eng::RectTransform*>(scaleTarget);
    normalScale = scaleTarget->localScale();

    m_NormalState = std::make_shared<ButtonTransitionStateAsset>();
    m_NormalState->Set(*button, m_Image.get());
    m_NormalState->sprite = nullptr;  // the image's own sprite shows in the normal look
    m_NormalState->textMaterial = nullptr;

    buttonText_.clear();
    for (eng::Text* t : button->GetComponentsInChildren<eng::Text>()) {
        t->SetFontSharedMaterial(t->fontSharedMaterial());
        // Keeps the label's starting material in its material slot, from where SetTransitionState
        // takes it back for a look that has no textMaterial.
        t->SetMaterial(t->fontSharedMaterial());
        buttonText_.emplace_back(t);
    }
    currentState_ = m_NormalState;
    listenersAdded = true;
    // The button may have been disabled before the listener was added, so that state is applied
    // here by hand.
    if (!button->interactable()) OnStateChanged(ButtonSelectionState::Disabled);
}

void ButtonTransitionAsset::SetNormalState(std::shared_ptr<ButtonTransitionStateAsset> state) {
    // Compared before the replacement, since afterwards the current look would no longer match the
    // normal one. A new normal look appears at once only if the old one was showing.
    bool showing = currentState_ == m_NormalState;
    m_NormalState = std::move(state);
    if (showing) SetTransitionState(m_NormalState);
}

void ButtonTransitionAsset::OnStateChanged(ButtonSelectionState state) {
    auto pick = [this](const std::shared_ptr<ButtonTransitionStateAsset>& s) {
        // A null normal look makes this return null too, and SetTransitionState ignores that.
        return s ? s : m_NormalState;
    };
    switch (state) {
        case ButtonSelectionState::Normal:
        case ButtonSelectionState::Highlighted:
            SetTransitionState(m_NormalState);
            return;
        case ButtonSelectionState::Pressed:
            SetTransitionState(pick(pressedState));
            return;
        case ButtonSelectionState::Disabled:
            SetTransitionState(pick(disabledState));
            return;
        case ButtonSelectionState::DisabledPressed:
            SetTransitionState(pick(disabledPressedState));
            return;
    }
}

void ButtonTransitionAsset::SetTransitionState(
    const std::shared_ptr<ButtonTransitionStateAsset>& state) {
    if (!buttonTransform_ || !state) return;
    if (m_Image) {
        if (!ignoreColor) m_Image->SetColor(state->color);
        if (!ignoreSprite) m_Image->SetOverrideSprite(state->sprite);
        if (!ignoreMaterial) m_Image->SetMaterial(state->material);
    }
    if (!ignoreText) {
        for (auto& label : buttonText_) {
            if (!label) continue;
            label->SetColor(state->textColor);
            label->SetFontSharedMaterial(state->textMaterial ? state->textMaterial
                                                             : label->material());
        }
    }
    eng::RectTransform* target = buttonTransform_.get();
    // The ease belongs to the look being left, so it must be read before currentState_ changes at
    // the end.
    eng::Ease leaving = currentState_ ? currentState_->easeFromScaleMode : eng::Ease::Linear;
    // The previous tween is ended first so that two of them do not write the scale during quick
    // presses.
    scaleTween_.Kill();
    scaleTween_ = eng::Tween::To(
                      world(), [target] { return target->localScale(); },
                      [target](eng::Vec3 s) { target->SetLocalScale(s); },
                      normalScale * state->scaleFactor, scaleTime)
                      .SetEase(leaving)
                      .SetTarget(target);
    eng::Vec2 from = currentState_ ? currentState_->positionOffset : eng::Vec2(0.0f);
    eng::Vec2 d = state->positionOffset - from;
    // The squared distance is compared, so offsets less than 0.00001 apart count as equal and
    // start no move. Going from (0, 0) to (0, -4) gives 16 and does.
    if (glm::dot(d, d) >= 1e-10f) {
        positionTween_.Kill();
        positionTween_ = eng::Tween::To(
                             world(), [target] { return target->anchoredPosition(); },
                             [target](eng::Vec2 p) { target->SetAnchoredPosition(p); },
                             originalPosition + state->positionOffset, scaleTime)
                             .SetTarget(target);
    }
    currentState_ = state;
}

void ButtonTransitionAsset::ResetState() {
    SetTransitionState(m_NormalState);
}

void ButtonTransitionAsset::Start() {
    StartRoutine(CaptureOriginalPosition());
}

eng::Routine ButtonTransitionAsset::CaptureOriginalPosition() {
    // Waiting for the end of the frame lets layout done during it settle before the position is
    // taken as the base for all offsets.
    co_await eng::EndOfFrame();
    if (buttonTransform_) originalPosition = buttonTransform_->anchoredPosition();
    // Old and new look are the same here, so the offset difference is 0: colours, materials and
    // scale are applied again, but no position tween starts.
    SetTransitionState(currentState_);
}

}  // namespace runmat
