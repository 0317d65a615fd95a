#pragma once
// The layout rectangle of a UI node: anchors in the parent's rectangle, a
// pivot, an anchored position and a size delta (Unity's model). The Canvas
// gives the root its size; every RectTransform keeps its local position in
// step with its anchored position, so world corners and raycasts follow the
// layout. Changing a rectangle re-lays its RectTransform children at once.

#include <array>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"

namespace eng {

class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() { isRect_ = true; }
    // `t` as a RectTransform, or nullptr when it is none (or null).
    static const RectTransform* Of(const Transform* t) {
        return t && t->isRectTransform() ? static_cast<const RectTransform*>(t) : nullptr;
    }
    static RectTransform* Of(Transform* t) {
        return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
    }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    Vec3 anchoredPosition3D() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredPosition3D(Vec3 v);

    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors (0,0)-(1,1) and zero offsets: fills the parent.
    void Stretch();

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // World-space corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetWorldCorners() const;
    std::array<Vec3, 4> GetLocalCorners() const;
    // Whether a world-space point (z ignored) projects inside the rectangle.
    bool ContainsWorldPoint(Vec2 point) const;

    // Bumped when the rectangle (size or place in the parent) changes.
    std::uint32_t rectVersion() const { return rectVersion_; }

    // Re-derives the local position and rectangle from the parent's rectangle.
    void Relayout();

    void Awake() override;

  protected:
    void OnParentChanged() override;

  private:
    Vec2 ParentSize() const;
    Vec2 ParentMin() const;
    Vec2 ReferencePoint() const;
    void Sync() const;
    void Apply();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchored_{0.0f};
    mutable Vec3 written_{0.0f};
    Vec2 reference_{0.0f};
    Rect lastRect_;
    std::uint32_t rectVersion_ = 0;
};

}  // namespace eng
