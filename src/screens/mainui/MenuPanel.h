#pragma once
// The main menu: starts a team race, a bet race or the next tournament race.
// A first launch goes straight into a team race from the big play button.

#include "game/controller/UIGameStateBehaviour.h"

namespace eng {
class Text;
}

namespace runmat {

class CustomButton;

class MenuPanel : public UIGameStateBehaviour {
  public:
    eng::Text* statusText = nullptr;
    CustomButton* tournamentButton = nullptr;

    void Activate() override;

    void StartTeamRace();
    void StartBetRace();
    // False (and nothing happens) while the cooldown runs or no race waits.
    bool StartTournamentRace();
    static bool TournamentRaceAvailable();

  private:
    void Refresh();
};

}  // namespace runmat
