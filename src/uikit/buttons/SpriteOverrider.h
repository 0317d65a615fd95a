#pragma once
// Swaps one image's sprite (and, when set, its material) for an
// alternative while useOverrideSprite is on. A value set before the image
// was ready is applied again at the end of the first frame.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace runmat {

class SpriteOverrider : public eng::Behaviour {
  public:
    eng::Ref<eng::Image> image;
    std::shared_ptr<eng::Sprite> overrideSprite;
    std::shared_ptr<eng::Material> overrideMaterial;

    bool useOverrideSprite() const { return m_UseOverrideSprite; }
    void SetUseOverrideSprite(bool value);

    void Awake() override;
    void Start() override;
    void OnDisable() override { StopAllRoutines(); }

  private:
    eng::Routine ReapplyAtEndOfFrame();
    bool m_UseOverrideSprite = false;
};

}  // namespace runmat
