#pragma once
// The three stat bars of a car: grip scaled between the weakest (one tenth
// full) and the strongest configured grip (full); control and stability as
// configured, 0..1.

#include "engine/core/Behaviour.h"

namespace eng {
class Image;
}

namespace runmat {

struct ConfigCarPreset;
struct Range;

class CarStatUI : public eng::Behaviour {
  public:
    // Scene-editor fields (filled images).
    eng::Image* gripBar = nullptr;
    eng::Image* controlBar = nullptr;
    eng::Image* stabilityBar = nullptr;

    void Init(const ConfigCarPreset& carPreset);
    static float GripFill(float grip, const Range& gripRange);
};

}  // namespace runmat
