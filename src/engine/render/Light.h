#pragma once
// A light source. The renderer lights the scene with the first enabled
// directional light it finds (colour x intensity along the transform's
// forward) plus that light's ambient colour, and softens shadows under bodies
// by shadowStrength (0 = no shadows).

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace eng {

enum class LightType { Directional };

class Light : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    LightType type = LightType::Directional;
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 0.85f;
    // Light that reaches every surface regardless of its facing.
    Color ambientColor{0.36f, 0.38f, 0.44f, 1.0f};
    float shadowStrength = 0.6f;
    // World-space box the shadow covers, centred on the main camera's view of
    // the scene; bodies outside it cast no shadow.
    float shadowDistance = 40.0f;

    Vec3 direction() const;

  private:
    bool enabled_ = true;
};

}  // namespace eng
