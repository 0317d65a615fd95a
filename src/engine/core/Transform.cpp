#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/math/Euler.h"

namespace eng {
namespace {

// Translation * rotation * scale without the extra matrix products: glm stores columns, so scaling
// the first three applies the scale before the rotation, and the fourth is the translation.
Mat4 Compose(Vec3 p, Quat q, Vec3 s) {
    Mat4 m = glm::mat4_cast(q);
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(p, 1.0f);
    return m;
}

// An axis scaled to 0 cannot be inverted; it yields 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPose(Vec3 p, Quat q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::MarkDirty() {
    ++ownVersion_;
    Invalidate();
}

void Transform::Invalidate() {
    if (dirty_) return;
    dirty_ = true;
    // A stale child's subtree is stale already (a refresh runs root first).
    for (Transform* child : children_)
        if (!child->dirty_) child->Invalidate();
}

void Transform::Refresh() const {
    if (!dirty_) return;
    if (!parent_) {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        localToWorld_ = Compose(localPosition_, localRotation_, localScale_);
        version_ = ownVersion_;
    } else {
        const Mat4& parentMatrix = parent_->localToWorldMatrix();
        localToWorld_ = parentMatrix * Compose(localPosition_, localRotation_, localScale_);
        worldPosition_ = Vec3(localToWorld_[3]);
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldScale_ = parent_->lossyScale() * localScale_;
        version_ = ownVersion_ + parent_->version_;
    }
    dirty_ = false;
}

Vec3 Transform::position() const {
    Refresh();
    return worldPosition_;
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Refresh();
    return worldScale_;
}

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // World rotation is parent * local, hence local is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPose(Vec3 p, Quat q) {
    if (!parent_) {
        SetLocalPose(p, q);
        return;
    }
    SetLocalPose(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * q);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    // Without shear, inverse TRS is exact and cheaper than a matrix inverse.
    Refresh();
    return SafeDivide(glm::inverse(worldRotation_) * (p - worldPosition_), worldScale_);
}

Vec3 Transform::TransformVector(Vec3 v) const {
    return Vec3(localToWorldMatrix() * Vec4(v, 0.0f));
}

void Transform::Translate(Vec3 delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled, so 1 along Z moves one world unit
    // forward at any scale.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Quat delta, bool worldSpace) {
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the transform's
        // own.
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

Vec3 Transform::eulerAngles() const {
    return Euler::ToEuler(rotation());
}
Vec3 Transform::localEulerAngles() const {
    return Euler::ToEuler(localRotation_);
}
void Transform::SetEulerAngles(Vec3 degrees) {
    SetRotation(Euler::FromEuler(degrees));
}
void Transform::SetLocalEulerAngles(Vec3 degrees) {
    SetLocalRotation(Euler::FromEuler(degrees));
}
void Transform::Rotate(Vec3 eulerDegrees, bool worldSpace) {
    Rotate(Euler::FromEuler(eulerDegrees), worldSpace);
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    const Vec3 dir = target - position();
    // This is a squared length: a target closer than 1e-6 units gives no usable direction, so the
    // rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Euler::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

std::vector<Transform*>& Transform::SiblingList() {
    return parent_ ? parent_->children_ : world().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) {
        throw std::invalid_argument(
            "a transform cannot become a child of itself or of its descendants");
    }
    const Vec3 p = position();
    const Quat q = rotation();
    const Vec3 s = lossyScale();
    const std::uint32_t before = version();

    auto& oldList = SiblingList();
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    parent_ = parent;
    SiblingList().push_back(this);

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
        localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
        localScale_ = parent_ ? SafeDivide(s, parent_->lossyScale()) : s;
    }
    // One step on from the old world version, whatever the new parent's
    // count: the subtree's versions move by one, as on any change.
    ownVersion_ = before + 1u - (parent_ ? parent_->version() : 0u);
    Invalidate();
    OnParentChanged();
    world().OnParentChanged(gameObject());
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->SiblingList();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::find(list.begin(), list.end(), this));
    // Clamped after the removal, so the index counts only the other siblings: with three children,
    // 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; a null ancestor gives
    // false.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // For "a/b" the first pass finds child "a" and leaves "b" for the second. The first child of a
    // matching name is taken at each level without going back to try a later namesake. An empty
    // path returns this transform.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace eng
