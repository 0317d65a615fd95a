#pragma once
// The body of a VirtualCamera that rides a DollyTrack: the camera stands at
// m_Path's point for m_PathPosition. Game code sets the path position; the
// camera reads it every LateUpdate.

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace eng {

class DollyTrack;

class TrackedDolly : public Component {
  public:
    DollyTrack* m_Path = nullptr;
    float m_PathPosition = 0.0f;

    // Where the camera stands (the object's own position without a path).
    Vec3 CameraPosition() const;
};

}  // namespace eng
