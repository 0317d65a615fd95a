#pragma once
// Runs one race on the belt over the objects a set-up state placed: after
// the countdown dialog it starts the belt and the objects, takes every object
// that reaches the trigger behind the belt out of the round, decides the race
// by the last-object rule (or at the belt timer's end) and tells the race
// panel. The panel calls EndRace once the player closed the race-end dialog;
// Game::EndRound then pays the round and moves on. The game's replay recorder
// records from the start to the decision.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/controller/GameState.h"
#include "game/controller/GameStateBehaviour.h"

namespace eng {
class Collider;
}

namespace runmat {

class BaseRound;
class RaceUIPanel;
class RunmatObject;
class TriggerEvents;

class RaceStateBase : public GameStateBehaviour {
  public:
    static constexpr const char* CountdownDialogPath = "Dialogs/CountdownDialog";
    // Seconds a fallen object stays in the scene before it is put away
    // (inactive, still the round's until the round is cleaned): long enough
    // to land on the hall floor, whose crash is the fall's sound.
    static constexpr double fallenLingerSeconds = 4.0;

    TriggerEvents* endOfRunmatTrigger = nullptr;
    RunmatObject* winningObject = nullptr;
    RaceUIPanel* raceUIState = nullptr;
    bool raceEnded = false;

    void Activate() override;
    void Deactivate() override;
    virtual void StartRace();
    virtual void OnObjectEnterRunmatEnd(eng::Collider& collider) = 0;
    virtual void CheckIfRaceEnded() = 0;
    virtual RaceUIPanel* GetRaceUIState() = 0;
    void EndRace();
    void OnRunmatTimerEnd();

    // Whether this state's race has started and its round is still Game's.
    bool racing() const { return started_ && LiveRound(); }

    void Start() override;
    void OnDestroy() override;

  protected:
    // The state this component stands for, to find its panel.
    virtual GameState State() const = 0;
    // The kind's part of StartRace, on the current round.
    virtual void StartObjects() = 0;
    BaseRound* LiveRound() const;
    // Common ending of the last-object rule.
    void Decide(RunmatObject* winner, bool userWon);
    // Steps shared by every kind once the object left the belt.
    void AfterRemoval(RunmatObject& object);
    RaceUIPanel* LookUpPanel() const;

  private:
    void OpenCountdown();
    void Disconnect();
    eng::Routine PutAwayFallen(eng::Ref<eng::SceneObject> object);

    BaseRound* round_ = nullptr;
    // The object that left the belt last: the deciding one when Decide follows.
    RunmatObject* lastRemoved_ = nullptr;
    bool started_ = false;
    eng::Connection countdownConnection_;
    eng::Connection triggerConnection_;
    eng::Connection timerConnection_;
};

}  // namespace runmat
