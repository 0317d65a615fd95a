#pragma once
// The race screen of one race kind: how many objects are left, a menu
// button, and the race-end dialog when the race state reports the result.
// Closing that dialog finishes the race (the race state's EndRace).

#include <string>

#include "engine/core/Event.h"
#include "game/controller/GameState.h"
#include "game/controller/UIGameStateBehaviour.h"
#include "game/ui/RaceUIPanel.h"

namespace eng {
class Text;
}

namespace runmat {

class RaceStateBase;

class RacePanel : public UIGameStateBehaviour, public RaceUIPanel {
  public:
    static constexpr double endDialogDelaySeconds = 1.0;

    GameState raceState = GameState::Race;
    eng::Text* statusText = nullptr;

    void Activate() override;
    void Deactivate() override;
    void SetAssociatedElementLost(RunmatObject* object) override;
    void ShowRaceWinner(const std::string& name, int winnings, bool userWon) override;
    void DelayShowRaceEndDialog(const std::string& name, int winnings, bool userWon) override;
    void FinishRace();
    void BackToMenu();

  private:
    eng::Routine DelayShow(std::string name, int winnings, bool userWon);
    RaceStateBase* State() const;
    void ShowLeft();

    int lost_ = 0;
    eng::RoutineHandle delayed_;
};

}  // namespace runmat
