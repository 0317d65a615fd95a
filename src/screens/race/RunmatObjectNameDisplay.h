#pragma once
// The floating name labels of the race: one per object of the current round,
// "Me" with the star over the player's own objects, the opponent's team (or
// the object's name) over the others, following each object on screen every
// frame after all updates and invisible for objects that hide their name.
// Labels are made on demand and reused from race to race.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng

namespace runmat {

class NameDisplay;
class RunmatObject;

class RunmatObjectNameDisplay : public eng::Behaviour {
  public:
    static constexpr const char* MeText = "Me";

    // Scene-editor fields.
    std::string nameDisplayTemplate;
    eng::RectTransform* area = nullptr;
    float heightOffset = 5.0f;
    eng::Color userColour{0.0f, 0.0f, 1.0f, 1.0f};
    eng::Color otherColour{1.0f};

    std::vector<RunmatObject*> namedObjects;
    std::vector<NameDisplay*> displays;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Label(std::size_t index, RunmatObject& object);
    eng::Camera* mainCam_ = nullptr;
};

}  // namespace runmat
