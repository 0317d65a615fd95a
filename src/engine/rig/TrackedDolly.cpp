/*
 * Resolves the camera's standing point from the path at each call, storing nothing.
 */
#include "engine/rig/TrackedDolly.h"

#include "engine/core/Transform.h"
#include "engine/rig/DollyTrack.h"

namespace eng {

Vec3 TrackedDolly::CameraPosition() const {
    return m_Path ? m_Path->EvaluatePosition(m_PathPosition) : transform().position();
}

}  // namespace eng
