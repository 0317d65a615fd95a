/*
 * Sums up the members as a centre, a sphere and a box, recomputed from their current positions at
 * each call. One filter, Counts, decides membership for all of them, so the three results agree on
 * who is in the group.
 */
#include "engine/rig/TargetGroup.h"

#include <algorithm>

namespace eng {

namespace {
bool Counts(const TargetGroup::Target& t) {
    return t.target && t.weight > 0.0f;
}
}  // namespace

bool TargetGroup::IsEmpty() const {
    return std::none_of(m_Targets.begin(), m_Targets.end(), Counts);
}

// Members at x = 0 with weight 1 and x = 4 with weight 3 give x = 3.
Vec3 TargetGroup::Position() const {
    Vec3 sum(0.0f);
    float weight = 0.0f;
    for (const Target& t : m_Targets) {
        if (!Counts(t)) continue;
        sum += t.target->position() * t.weight;
        weight += t.weight;
    }
    return weight > 0.0f ? sum / weight : transform().position();
}

// Weights act only through the centre; a light member far away still widens the radius in full.
float TargetGroup::Radius() const {
    const Vec3 c = Position();
    float r = 0.0f;
    for (const Target& t : m_Targets)
        if (Counts(t))
            r = std::max(r, glm::length(t.target->position() - c) + std::max(0.0f, t.radius));
    return r;
}

Bounds TargetGroup::BoundingBox() const {
    bool first = true;
    // This zero-sized box is the result for an empty group; the first counting member replaces it.
    Bounds box(Position(), Vec3(0.0f));
    for (const Target& t : m_Targets) {
        if (!Counts(t)) continue;
        const Bounds member(t.target->position(), Vec3(2.0f * std::max(0.0f, t.radius)));
        if (first) {
            box = member;
            first = false;
        } else {
            box.Encapsulate(member);
        }
    }
    return box;
}

void TargetGroup::LateUpdate() {
    if (!IsEmpty()) transform().SetPosition(Position());
}

}  // namespace eng
