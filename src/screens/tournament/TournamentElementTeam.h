#pragma once
// One side of a bracket race: the team's name on a background coloured by
// the race's result. A side whose team is not decided yet reads "???"; the
// player's side also shows its star mark, so it reads without colour.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"

namespace eng {
class Image;
class SceneObject;
class Text;
}  // namespace eng

namespace runmat {

class TournamentElementTeam : public eng::Behaviour {
  public:
    static constexpr const char* UndecidedName = "???";

    // Scene-editor fields.
    eng::Image* teamBG = nullptr;
    eng::Text* teamName = nullptr;
    eng::SceneObject* playerMark = nullptr;

    void Init(const std::optional<std::string>& teamname, eng::Color bgColour);
    void SetIsPlayer(bool isPlayer);
};

}  // namespace runmat
