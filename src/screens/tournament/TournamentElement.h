#pragma once
// One race of the tournament bracket: its two sides coloured by the result
// (the player's side always in the player's colour) and, for a finished
// race that paid the player, a tick and the reward.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/MathTypes.h"
#include "messages/save/TournamentRaceInfo.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace runmat {

class TournamentElementTeam;

class TournamentElement : public eng::Behaviour {
  public:
    static constexpr eng::Color playerColour{0.48f, 0.85f, 1.0f, 1.0f};
    static constexpr eng::Color winColour{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr eng::Color looseColour{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr eng::Color waitingColour{0.5f, 0.5f, 0.5f, 1.0f};

    // Scene-editor fields.
    TournamentElementTeam* teamA = nullptr;
    TournamentElementTeam* teamB = nullptr;
    eng::SceneObject* rewardDisplay = nullptr;
    eng::Text* rewardText = nullptr;
    eng::SceneObject* tick = nullptr;

    void Init(const TournamentRaceInfo& info, int reward);
    static eng::Color GetColorForTeam(bool isATeam, bool isPlayer, TournamentRaceStatus result);
};

// The races of one bracket level as laid out on the screen.
struct TournamentRaceUIElementLevel {
    int level = 0;
    std::vector<TournamentElement*> elements;
};

}  // namespace runmat
