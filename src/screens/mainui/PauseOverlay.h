#pragma once
// Freezes the game while the window has lost focus or gone to the
// background: game time stops, sound is paused and a "Paused" sheet covers
// the screen until the player taps it (coming back alone does not resume, so
// a race never runs on unseen). The save is written by Game on the same
// pause.

#include "engine/core/Behaviour.h"

namespace eng {
class SceneObject;
}

namespace runmat {

class CustomButton;

class PauseOverlay : public eng::Behaviour {
  public:
    // The full-screen sheet with its resume button (hidden while running).
    eng::SceneObject* sheet = nullptr;
    CustomButton* resumeButton = nullptr;

    bool paused() const { return paused_; }
    void Resume();

    void Start() override;
    void OnApplicationPause(bool paused) override;

  private:
    bool paused_ = false;
    float timeScale_ = 1.0f;
};

}  // namespace runmat
