#pragma once
// A scrolling view: dragging moves the content rectangle inside the viewport
// (horizontally and/or vertically); on release it glides on with inertia and,
// in Elastic mode, springs back when pulled past its edges (Clamped never
// leaves them). Advances in LateUpdate with the world's frame time.

#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/ListenerList.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // None: this object's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the velocity kept after one second.
    float decelerationRate = 0.135f;

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    // 0..1 per axis: 0 at the left/bottom end of the content, 1 at the right/top.
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    bool dragging() const { return dragging_; }

    ListenerList<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Box {
        Vec2 min{0.0f}, max{0.0f};
        Vec2 size() const { return max - min; }
    };
    RectTransform& ViewRect();
    Box ViewBounds();
    Box ContentBounds();
    Vec2 CalculateOffset(Vec2 delta);
    Vec2 ScreenToViewLocal(Vec2 screen);
    void SetContentPosition(Vec2 p);

    bool dragging_ = false;
    Vec2 velocity_{0.0f};
    Vec2 pointerStart_{0.0f};
    Vec2 contentStart_{0.0f};
    Vec2 prevPosition_{0.0f};
};

}  // namespace eng
