/*
 * Turns drags and leftover velocity into anchored positions for the content rectangle. Boxes of
 * the view and the content, both in the view's local space, feed CalculateOffset, which gives the
 * shift that brings the content back over the view. OnDrag places the content from where the drag
 * began, while LateUpdate samples a velocity during the drag and glides or springs with it
 * afterwards. Both move the content through SetContentPosition, which respects locked axes and
 * notifies listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Rubber band resistance: the result grows with the overshoot but stays below viewSize. With a
// view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43. The sign follows the
// overshoot.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}
}  // namespace

// Without a viewport the object's own transform is cast unchecked, so it must be a RectTransform.
RectTransform& ScrollRect::ViewRect() {
    if (viewport) return *viewport;
    return static_cast<RectTransform&>(transform());
}

ScrollRect::Box ScrollRect::ViewBounds() {
    Rect r = ViewRect().rect();
    return {r.min(), r.max()};
}

ScrollRect::Box ScrollRect::ContentBounds() {
    Box b;
    if (!content) return b;
    RectTransform& view = ViewRect();
    auto corners = content->GetWorldCorners();
    b.min = b.max = Vec2(view.InverseTransformPoint(corners[0]));
    for (auto& c : corners) {
        Vec2 p(view.InverseTransformPoint(c));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    // Content smaller than the view behaves as if view-sized around its pivot.
    Box v = ViewBounds();
    // A view 200 wide with content 120 wide and pivot 0.25 has 80 to spare: min moves down by 20
    // and max up by 60. The box then matches the view, leaving a single resting place.
    Vec2 diff = v.size() - b.size();
    Vec2 pivot = content->pivot();
    for (int i = 0; i < 2; ++i) {
        if (diff[i] > 0.0f) {
            b.min[i] -= diff[i] * pivot[i];
            b.max[i] += diff[i] * (1.0f - pivot[i]);
        }
    }
    return b;
}

// delta is a proposed move from the content's present position; the result is what must be added
// to it to leave no gap. With the view at 0..200, content at -50..350 and a delta of 80, the left
// edge would land at 30, so the offset is -30. Locked axes and Unrestricted give zero.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
    Vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Box c = ContentBounds();
    Box v = ViewBounds();
    Vec2 min = c.min + delta, max = c.max + delta;
    if (horizontal) {
        if (min.x > v.min.x)
            offset.x = v.min.x - min.x;
        else if (max.x < v.max.x)
            offset.x = v.max.x - max.x;
    }
    if (vertical) {
        if (max.y < v.max.y)
            offset.y = v.max.y - max.y;
        else if (min.y > v.min.y)
            offset.y = v.min.y - min.y;
    }
    return offset;
}

Vec2 ScrollRect::ScreenToViewLocal(Vec2 screen) {
    return Vec2(ViewRect().InverseTransformPoint(Vec3(screen, 0.0f)));
}

void ScrollRect::SetContentPosition(Vec2 p) {
    if (!content) return;
    Vec2 current = content->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    // An unchanged position raises no event, so listeners hear only of real moves.
    if (p == current) return;
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    (void)e;
    velocity_ = Vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !isActiveAndEnabled()) return;
    // OnDrag measures from these two starting points instead of adding up steps, so edge
    // corrections don't accumulate over the drag.
    pointerStart_ = ScreenToViewLocal(e.position);
    contentStart_ = content->anchoredPosition();
    // Keeps movement from before the drag out of the first velocity sample.
    prevPosition_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    // The drag is measured in the content's parent space (the view's, scaled).
    Vec2 local = ScreenToViewLocal(e.position);
    Vec2 position = contentStart_ + (local - pointerStart_);
    // ContentBounds sees the content where it is now, so the target is passed as a difference from
    // the current position.
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The position now sits on the edge. The offset points back inside, so subtracting its
        // rubber value lets the content out again by a reduced amount.
        Vec2 view = ViewBounds().size();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, view.y);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    (void)e;
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = world().time().deltaTime;
    // The velocity sample below divides by dt, so a frame without elapsed time is skipped.
    if (dt <= 0.0f) return;
    Vec2 offset = CalculateOffset(Vec2(0.0f));
    if (!dragging_ && (offset != Vec2(0.0f) || velocity_ != Vec2(0.0f))) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Past an edge the spring takes over this axis, starting from the velocity the glide
            // had.
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                float smooth = std::max(elasticity, 0.0001f);
                position[axis] =
                    Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed, smooth,
                                      std::numeric_limits<float>::infinity(), dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity_[axis] = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // velocity of 1000 is down to 135 after one second, however many frames that took.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The content hasn't moved yet, so the whole step is tested and cut back before it is
            // applied.
            Vec2 delta = position - content->anchoredPosition();
            position += CalculateOffset(delta);
        }
        SetContentPosition(position);
    }
    if (dragging_ && inertia) {
        Vec2 now = content->anchoredPosition();
        Vec2 v = (now - prevPosition_) / dt;
        // Blends in a share of dt * 10, such as 0.2 for a 0.02 s frame. Holding the pointer still
        // therefore drains the velocity before release.
        velocity_ = glm::mix(velocity_, v, std::min(dt * 10.0f, 1.0f));
    }
    prevPosition_ = content->anchoredPosition();
}

Vec2 ScrollRect::normalizedPosition() {
    Box c = ContentBounds();
    Box v = ViewBounds();
    Vec2 out(0.0f);
    for (int i = 0; i < 2; ++i) {
        // The range is the hidden length. With the view at 0..200 and content at -100..300 it is
        // 200, and (0 + 100) / 200 gives 0.5. Without a range the result is just 0 or 1.
        float range = c.size()[i] - v.size()[i];
        out[i] =
            range <= 0.0f ? (v.min[i] > c.min[i] ? 1.0f : 0.0f) : (v.min[i] - c.min[i]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    if (!content) return;
    Box c = ContentBounds();
    Box v = ViewBounds();
    Vec2 position = content->anchoredPosition();
    for (int i = 0; i < 2; ++i) {
        float range = c.size()[i] - v.size()[i];
        if (range <= 0.0f) continue;
        // Inverts normalizedPosition: for p = 0.25, a range of 200 and a view starting at 0, the
        // content's min must be -50. p isn't clamped, so values outside 0..1 go past an edge.
        float wantMin = v.min[i] - p[i] * range;
        position[i] += wantMin - c.min[i];
    }
    SetContentPosition(position);
    velocity_ = Vec2(0.0f);
}

}  // namespace eng
