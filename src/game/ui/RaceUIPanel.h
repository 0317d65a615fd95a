#pragma once
// What a race state tells its race panel: an object left the belt, and who
// won. The race screens implement it; the panel calls back the race state's
// EndRace once the player has closed the race-end dialog.

#include <string>

namespace runmat {

class RunmatObject;

class RaceUIPanel {
  public:
    virtual ~RaceUIPanel() = default;
    virtual void SetAssociatedElementLost(RunmatObject* object) = 0;
    // Shows the race-end dialog now (re-initialised if it is already open).
    virtual void ShowRaceWinner(const std::string& name, int winnings, bool userWon) = 0;
    // Shows it one second from now.
    virtual void DelayShowRaceEndDialog(const std::string& name, int winnings, bool userWon) = 0;
};

}  // namespace runmat
