#pragma once
// The main menu, the panel of the Menu state: buttons that start a team race,
// a bet race or the next tournament race (and, added beside them, the shops
// and settings), under a title card shown once per run. The title card's
// "Play" starts the first team race at once on a fresh save and otherwise
// uncovers the menu. Handlers are wired before the panel's first frame.

#include "game/controller/UIGameStateBehaviour.h"

namespace eng {
class Text;
}

namespace runmat {

class CustomButton;
class GraphicChanger;

class MenuPanel : public UIGameStateBehaviour {
  public:
    // Scene-editor fields.
    CustomButton* vsRaceButton = nullptr;
    CustomButton* betRaceButton = nullptr;
    CustomButton* tournamentButton = nullptr;
    CustomButton* miscButton = nullptr;
    GraphicChanger* titleCardChanger = nullptr;
    CustomButton* titleCardStartButton = nullptr;
    eng::Text* statusText = nullptr;

    void Activate() override;
    void Start() override;

    void StartTeamRace();
    void StartBetRace();
    // False (and nothing happens) while the cooldown runs or no race waits.
    bool StartTournamentRace();
    static bool TournamentRaceAvailable();
    void OnTitleCardPlay();

  private:
    void Refresh();
};

}  // namespace runmat
