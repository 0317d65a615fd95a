#pragma once
// The floating name labels of the race: one per object of the current round,
// "Me" with the star over the player's own objects, the opponent's team (or
// the object's name) over the others, following each object on screen every
// frame after all updates and invisible for objects that hide their name.
// Where labels cover each other only one stays: the player's before the
// others, the nearer before the farther; the covered ones fade out until the
// pack spreads again. Labels are made on demand and reused from race to race.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "engine/math/Rect.h"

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
    // Opacity change per second while a label fades in or out.
    float fadeSpeed = 8.0f;

    std::vector<RunmatObject*> namedObjects;
    std::vector<NameDisplay*> displays;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    // One label's place on screen this frame.
    struct Placement {
        std::size_t index = 0;
        bool mine = false;
        float depth = 0.0f;
        eng::Rect rect;
    };

    void Label(std::size_t index, RunmatObject& object);
    bool Place(std::size_t index, Placement& placement);
    // Target opacities: 1 for the labels that stay, 0 for the covered ones.
    void Declutter();
    void Fade(float dt);

    eng::Camera* mainCam_ = nullptr;
    std::vector<bool> mine_;
    std::vector<float> target_;
    std::vector<float> opacity_;
    std::vector<Placement> placed_;
};

}  // namespace runmat
