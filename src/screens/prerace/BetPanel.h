#pragma once
// The bet race's set-up screen: one pick button per car on the belt; the
// player bets on up to maxPicks cars and starts the race.

#include <vector>

#include "game/controller/UIGameStateBehaviour.h"

namespace runmat {

class Car;
class CustomButton;

class BetPanel : public UIGameStateBehaviour {
  public:
    static constexpr int maxPicks = 3;

    std::vector<CustomButton*> pickButtons;
    CustomButton* startButton = nullptr;

    void Activate() override;
    // Picks or un-picks the car behind button `index`.
    void TogglePick(int index);
    void StartRace();
    void BackToMenu();

    const std::vector<Car*>& picks() const { return picks_; }

  private:
    void Refresh();
    std::vector<Car*> Cars() const;

    std::vector<Car*> picks_;
};

}  // namespace runmat
