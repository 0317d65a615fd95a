#pragma once
// `runmat --start team`: skips the menu and pre-race screen so that a
// recording or a timing run shows a race at once. Added by main after the
// scene is set up; once the game controller has started it switches to the
// team-race set-up, lets the cars settle on screen and presses the pre-race
// start, leaving the countdown and the race to the game. With pressReplay it
// presses the race-end dialog's Replay once the dialog has popped in.

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace runmat {

class QuickStart : public eng::Behaviour {
  public:
    // Seconds the placed cars settle before the start, as on the pre-race screen.
    float settleSeconds = 1.6f;
    bool pressReplay = false;

    void Start() override;

  private:
    eng::Routine StartTeamRace();
    eng::Routine PressReplay();
};

}  // namespace runmat
