#pragma once
// A sprite drawn in the 3D scene as a camera-facing quad of its pixel size
// divided by pixelsPerUnit, centred on its transform. The renderer draws it
// while the component is enabled; flip-book animations swap its sprite.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {

class Sprite;

class SpriteRenderer : public Behaviour {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color{1.0f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;
};

}  // namespace eng
