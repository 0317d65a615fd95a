#pragma once
// A rectangular mask: graphics under this object are clipped to its
// rectangle and receive no pointer outside it. Mask is the same clip with
// the mask's own graphic optionally hidden. The renderer and the
// EventSystem read ClipRect().

#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"

namespace eng {

class SceneObject;

class RectMask2D : public Behaviour {
  public:
    // The world (screen) rectangle of this mask.
    Rect worldRect() const;
    // Intersection of every enabled mask strictly above `object` (and on it
    // when includeSelf); none when nothing clips it. An empty intersection
    // is a zero-size rectangle.
    static std::optional<Rect> ClipRect(const SceneObject& object, bool includeSelf = false);
};

class Mask : public RectMask2D {
  public:
    bool showMaskGraphic = true;
};

}  // namespace eng
