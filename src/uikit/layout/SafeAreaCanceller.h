#pragma once
// Lets a panel inside a safe-area-fitted panel reach back out to the screen
// edges it touches: each cancelled edge grows by exactly that edge's inset
// (in canvas units). With `auto` the edges are those within a pixel of the
// safe area's edge.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace runmat {

class SafeAreaCanceller : public eng::Behaviour {
  public:
    static constexpr float minDistanceFromEdge = 1.0f;

    bool autoEdges = true;  // the scene editor's "auto"
    bool cancelTop = false;
    bool cancelBottom = false;
    bool cancelLeft = false;
    bool cancelRight = false;
    eng::Rect lastSafeArea;
    eng::Rect lastTransformRect;

    eng::Canvas* canvas();
    eng::RectTransform* panel();

    void RefreshSafeArea();
    void ApplySafeArea(eng::Rect area);
    void CalculateEdgesToCancel();
    float GetLeftOffset();
    float GetRightOffset();
    float GetTopOffset();
    float GetBottomOffset();

    void Start() override { RefreshSafeArea(); }
    void OnEnable() override { RefreshSafeArea(); }
    // Under a new parent the canvas may be another one.
    void OnTransformParentChanged() override;
    void LateUpdate() override;

  private:
    float ScaleFactor();
    eng::Ref<eng::Canvas> m_Canvas;
    eng::Ref<eng::RectTransform> m_Panel;
    eng::Vec2 lastSize_{-1.0f};
};

}  // namespace runmat
