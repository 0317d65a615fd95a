#pragma once
// Base of the race screens (the panels of the Race, CarBetRace and MiscRace
// states): a card per object in the race, a cross on each card whose object
// left the belt, the belt's speed, and one second after the race is decided
// the race-end dialog (at once when the race state says so); closing it finishes the race through
// the race state's EndRace (unless the round was given up meanwhile). The cards live from the
// panel's activation to its deactivation.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/controller/Game.h"
#include "game/controller/GameState.h"
#include "game/controller/UIGameStateBehaviour.h"
#include "game/ui/RaceUIPanel.h"

namespace eng {
class RectTransform;
}

namespace runmat {

class DisplayElement;
class RaceStateBase;
class RunmatObject;
class RunmatSpeedDisplay;

class RacePanel : public UIGameStateBehaviour, public RaceUIPanel {
  public:
    static constexpr double endDialogDelaySeconds = 1.0;

    // Scene-editor fields.
    RunmatSpeedDisplay* speedDisplay = nullptr;
    std::string displayElementTemplate;
    eng::RectTransform* displayElementParent = nullptr;

    std::vector<DisplayElement*> displays;

    void Start() override;
    void Activate() override;
    void Deactivate() override;
    void SetAssociatedElementLost(RunmatObject* object) override;
    void ShowRaceWinner(const std::string& name, int winnings, bool userWon) override;
    void DelayShowRaceEndDialog(const std::string& name, int winnings, bool userWon) override;
    virtual void FinishRace() = 0;

  protected:
    // The race's objects, in round order, for the cards.
    virtual std::vector<RunmatObject*> Objects() const = 0;
    virtual void SetupDisplay(RunmatObject& object, DisplayElement& element) = 0;
    // Called before the first frame: the kind finds its race state.
    virtual void FindRaceState() = 0;
    void EndRaceOf(RaceStateBase* state);

  private:
    eng::Routine DelayShow(int winnings, bool userWon);
    void OpenRaceEnd(int winnings, bool userWon);

    eng::RoutineHandle delayed_;
};

// The race screen of one race state: finds that state before its first
// frame and ends the race through it.
template <class State>
class RaceStatePanel : public RacePanel {
  public:
    State* raceState = nullptr;

    void FinishRace() override { EndRaceOf(raceState); }

  protected:
    void FindRaceState() override {
        raceState = Game::instance->template GetGameStateBehaviour<State>();
    }
};

}  // namespace runmat
