#pragma once
// Fits a panel's anchors to the device's safe area (eng::Screen), in
// landscape only its left and right insets. Refreshes when enabled, one
// frame after start, when its rectangle changes size while the safe area
// changed, and when it is moved under another parent (which re-fits it: the
// old fit was made for the old parent). `canvas` follows the root canvas.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

class SafeAreaSetter : public eng::Behaviour {
  public:
    eng::Ref<eng::RectTransform> canvas;
    eng::Ref<eng::RectTransform> panel;
    eng::Rect lastSafeArea;

    void RefreshSafeArea();
    void ApplySafeArea(eng::Rect area);
    bool ShouldRefresh(eng::Rect safeArea) const;
    static eng::Rect GetScreenArea();
    static eng::Rect GetScreenAreaNormalized();

    void Awake() override;
    void OnEnable() override { RefreshSafeArea(); }
    void OnTransformParentChanged() override;
    void Start() override;
    void LateUpdate() override;

  private:
    void FindCanvas();
    eng::Routine RefreshNextFrame();
    eng::Vec2 lastSize_{-1.0f};
};

}  // namespace runmat
