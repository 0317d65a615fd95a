#pragma once
// Conversions between the engine's glm types and Bullet's. Internal to the
// physics layer; game code never sees a Bullet type.

#include <btBulletDynamicsCommon.h>

#include "engine/math/MathTypes.h"

namespace eng::bt {

inline btVector3 ToBt(Vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(Quat q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace eng::bt
