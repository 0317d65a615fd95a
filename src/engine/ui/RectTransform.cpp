/*
 * Derives a rectangle and local position from anchors, pivot, size delta and anchored position,
 * all relative to the parent's rectangle. The local position is the anchor reference point plus
 * the anchored position. Setters call Sync to absorb outside moves, change a field, then call
 * Apply, which writes the position and lays out the children recursively. Without a RectTransform
 * parent the anchors have no effect.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace eng {

Vec2 RectTransform::ParentSize() const {
    auto* p = Of(parent());
    return p ? p->rect().size() : Vec2(0.0f);
}

Vec2 RectTransform::ParentMin() const {
    auto* p = Of(parent());
    return p ? p->rect().position() : Vec2(0.0f);
}

Vec2 RectTransform::ReferencePoint() const {
    // For a stretched span the pivot picks the point within it: anchors 0.2 and 0.6 with pivot 0.5
    // give 0.4 of the parent's size.
    Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return ParentMin() + anchor * ParentSize();
}

// Code may move a RectTransform through its plain Transform setters (a tween of
// the local position); the anchored position follows that move.
void RectTransform::Sync() const {
    Vec3 lp = localPosition();
    // written_ is the position last set from here, so a difference means someone else moved the
    // transform. This must run before a layout field changes, or Apply would overwrite that move.
    if (lp != written_) {
        anchored_ = Vec2(lp) - reference_;
        written_ = lp;
    }
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored_;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Sync();
    return Vec3(anchored_, localPosition().z);
}

void RectTransform::Apply() {
    reference_ = ReferencePoint();
    Vec3 lp(reference_ + anchored_, localPosition().z);
    // Recorded before the position is set, so a Sync during that call doesn't mistake it for an
    // outside move.
    written_ = lp;
    if (lp != localPosition()) SetLocalPosition(lp);
    Rect r = rect();
    // The version counts changes of the rectangle, not of position alone.
    if (r != lastRect_) {
        lastRect_ = r;
        ++rectVersion_;
    }
    // Children depend on this rectangle through their anchors; Relayout first absorbs any outside
    // move of their own.
    for (Transform* child : children()) {
        if (auto* rt = Of(child)) rt->Relayout();
    }
}

void RectTransform::Relayout() {
    Sync();
    Apply();
}

// SetParent either kept the local pose (the layout stays: anchored position,
// anchors and size as they were) or kept the world pose (the anchored
// position is re-derived against the new parent).
void RectTransform::OnParentChanged() {
    Vec3 lp = localPosition();
    if (lp != written_) {
        // Sync won't do here, because reference_ still belongs to the old parent.
        reference_ = ReferencePoint();
        anchored_ = Vec2(lp) - reference_;
        written_ = lp;
    }
    Apply();
}

void RectTransform::Awake() {
    Relayout();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMax_ = v;
    Apply();
}

// Setting both in one step avoids laying out the children with a half-changed pair.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivot_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchored_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition3D(Vec3 v) {
    Sync();
    anchored_ = Vec2(v);
    reference_ = ReferencePoint();
    Vec3 lp(reference_ + anchored_, v.z);
    written_ = lp;
    // Apply keeps the current z, so the new one has to be in place before it runs.
    SetLocalPosition(lp);
    Apply();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    Sync();
    // Moves the lower-left corner and keeps the upper-right fixed. With sizeDelta 100, pivot 0.5
    // and position 0, changing offsetMin from -50 to -30 gives size 80 and position 10, so
    // offsetMax stays 50.
    sizeDelta_ -= offset;
    anchored_ += offset * (Vec2(1.0f) - pivot_);
    Apply();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    Sync();
    sizeDelta_ += offset;
    anchored_ += offset * pivot_;
    Apply();
}

void RectTransform::Stretch() {
    Sync();
    anchorMin_ = Vec2(0.0f);
    anchorMax_ = Vec2(1.0f);
    sizeDelta_ = Vec2(0.0f);
    anchored_ = Vec2(0.0f);
    Apply();
}

Rect RectTransform::rect() const {
    // Parent width 200, anchors 0 to 1 and sizeDelta -20 give 180; with pivot 0.5 the rectangle
    // runs from -90 to 90.
    Vec2 size = (anchorMax_ - anchorMin_) * ParentSize() + sizeDelta_;
    return Rect(-pivot_ * size, size);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 sd = sizeDelta_;
    // Inverts rect(): size 150 in a 200-wide parent with anchors 0 to 0.5 needs a delta of 50.
    sd[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Starts at the minimum corner, then goes up, across and back down.
    return {Vec3(r.xMin(), r.yMin(), 0.0f), Vec3(r.xMin(), r.yMax(), 0.0f),
            Vec3(r.xMax(), r.yMax(), 0.0f), Vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners)
        c = TransformPoint(c);
    return corners;
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    // Project along the local z axis onto the rectangle's plane.
    Mat4 inv = worldToLocalMatrix();
    Vec4 a = inv * Vec4(point, 0.0f, 1.0f);
    Vec4 b = inv * Vec4(point, 1.0f, 1.0f);
    Vec3 dir = Vec3(b - a);
    Vec3 p = Vec3(a);
    // Slides the point to local z = 0. When the direction is almost parallel to the plane the
    // division would blow up, so the point stays unprojected.
    if (std::abs(dir.z) > 1e-6f) p -= dir * (p.z / dir.z);
    Rect r = rect();
    return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

}  // namespace eng
