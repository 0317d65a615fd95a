#pragma once
// Switches whole sets of graphics, objects and sprite overrides on or off
// with one call (SetActive); missing or destroyed entries are skipped.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace runmat {

class SpriteOverrider;

class GraphicChanger : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::Graphic>> graphicsOnWhenActive;
    std::vector<eng::Ref<eng::Graphic>> graphicsOffWhenActive;
    std::vector<eng::Ref<eng::SceneObject>> objectsOnWhenActive;
    std::vector<eng::Ref<eng::SceneObject>> objectsOffWhenActive;
    std::vector<eng::Ref<SpriteOverrider>> spriteOverriders;

    bool isActive() const { return m_IsActive; }
    void SetActive(bool value);
    void AddSpriteOverrider(SpriteOverrider* overrider);
    bool RemoveSpriteOverrider(SpriteOverrider* overrider);

  private:
    bool m_IsActive = false;
};

}  // namespace runmat
