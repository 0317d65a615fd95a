#pragma once
// One random push a belt object can receive: an impulse and an angular
// impulse, applied together.

#include "engine/math/MathTypes.h"

namespace runmat {

struct RandomForce {
    eng::Vec3 force{0.0f};
    eng::Vec3 rotationForce{0.0f};
};

}  // namespace runmat
