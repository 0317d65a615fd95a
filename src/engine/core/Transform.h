#pragma once
// Position, rotation and scale of a SceneObject, and its place in the
// hierarchy (parent, ordered children). Local values are stored; world values
// are derived on read and cached until this transform or an ancestor changes.
// A change marks the subtree below it stale only down to the parts already
// stale, so moving a transform whose subtree nobody has read since costs
// nothing more than setting it.
// Axes: +X right, +Y up, +Z forward (left-handed, as the game's scenes assume).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace eng {

class Transform : public Component {
  public:
    Transform() = default;
    ~Transform() override = default;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalRotation(Quat q);
    void SetLocalScale(Vec3 s);
    void SetLocalPose(Vec3 p, Quat q);

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(Vec3 p);
    void SetRotation(Quat q);
    void SetPose(Vec3 p, Quat q);

    // Euler angles in degrees, the convention of engine/math/Euler.h.
    Vec3 eulerAngles() const;
    Vec3 localEulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(Vec3 v) const;

    void Translate(Vec3 delta, bool worldSpace = false);
    void Rotate(Quat delta, bool worldSpace = false);
    void Rotate(Vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world pose; otherwise the local pose is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;

    // Bumped whenever the world pose of this transform may have changed
    // (its own change or an ancestor's), by one for each such change;
    // systems compare it to spot moves. Read on a stale transform, it sums
    // the chain of parents (no matrix is worked out).
    std::uint32_t version() const {
        std::uint32_t sum = 0;
        const Transform* t = this;
        for (; t->dirty_; t = t->parent_) {
            sum += t->ownVersion_;
            if (!t->parent_) return sum;
        }
        return sum + t->version_;
    }

    // Whether this is a RectTransform: UI layout walks its parents on every
    // change and tests each one's kind, which a dynamic_cast makes costly.
    bool isRectTransform() const { return isRect_; }

  protected:
    // Lets subclasses (RectTransform) react to re-parenting.
    virtual void OnParentChanged() {}
    // Set by RectTransform's constructor, and only there.
    bool isRect_ = false;

  private:
    friend class World;
    // A local change: bumps this transform's own count and marks it stale.
    void MarkDirty();
    // Marks this transform and its subtree stale, stopping at the stale
    // parts (below a stale transform everything is stale: a transform is
    // refreshed only after its parent).
    void Invalidate();
    void Refresh() const;
    std::vector<Transform*>& SiblingList();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable Mat4 localToWorld_{1.0f};
    // The world version is the sum of the own counts up the chain of
    // parents; version_ holds it while the cache is fresh.
    std::uint32_t ownVersion_ = 0;
    mutable std::uint32_t version_ = 0;
};

}  // namespace eng
