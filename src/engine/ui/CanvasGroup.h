#pragma once
// Opacity and input switches for a whole UI subtree. Nested groups combine:
// alphas multiply and any group that is not interactable or does not block
// raycasts turns that off below it, up to a group that ignores its parents.
// Read by the renderer (alpha), the EventSystem and Selectables.

#include "engine/core/Behaviour.h"

namespace eng {

class SceneObject;

class CanvasGroup : public Behaviour {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined alpha of every enabled group on the object and above.
    static float EffectiveAlpha(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool BlocksRaycasts(const SceneObject& object);

  private:
    float alpha_ = 1.0f;
};

}  // namespace eng
