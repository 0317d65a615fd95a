/*
 * Builds a Bullet convex hull from the scaled points, or a tiny sphere when there are none, so a
 * shape comes back either way.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace eng {

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vec3 scale) const {
    if (points.empty()) {
        Log::Error("MeshCollider on '" + gameObject().name() +
                   "' has no points; using a point hull");
        return std::make_unique<btSphereShape>(1e-3f);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (Vec3 p : points)
        hull->addPoint(bt::ToBt(p * scale), false);
    // addPoint was told to leave the bounds alone, so they are worked out once here.
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

}  // namespace eng
