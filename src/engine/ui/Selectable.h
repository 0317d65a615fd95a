#pragma once
// Base of interactive UI controls: an interactable flag (combined with the
// CanvasGroups above), a target graphic and a visual transition per
// selection state. The EventSystem's pointer and selection events move the
// state; subclasses (Button, InputField, the toolkit's buttons) override the
// pointer hooks and DoStateTransition.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Graphic;

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

struct ColorBlock {
    Color normalColor{1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Own flag and every CanvasGroup above allowing interaction.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    Transition transition = Transition::ColorTint;
    ColorBlock colors;

    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }
    bool hasSelection() const { return hasSelection_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();

  private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool hasSelection_ = false;
};

}  // namespace eng
