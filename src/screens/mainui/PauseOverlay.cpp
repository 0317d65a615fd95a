/*
 * Stops game time and sound on a pause and holds them stopped until the resume button runs Resume;
 * paused_ tells both whether a freeze is in force.
 */
#include "screens/mainui/PauseOverlay.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void PauseOverlay::Start() {
    if (sheet) sheet->SetActive(paused_);
    if (resumeButton) resumeButton->onClick.AddListener([this] { Resume(); });
}

void PauseOverlay::OnApplicationPause(bool paused) {
    // Sound stays off after the platform's own resume, until the tap.
    if (!paused) {
        if (paused_) eng::AudioSystem::Get(world()).SetPaused(true);
        return;
    }
    // A second pause must not store the time scale again: it would read the 0 set below, and
    // Resume would then restore 0.
    if (paused_) return;
    paused_ = true;
    eng::AudioSystem::Get(world()).SetPaused(true);
    timeScale_ = world().time().timeScale;
    world().time().timeScale = 0.0f;
    if (sheet) sheet->SetActive(true);
}

void PauseOverlay::Resume() {
    if (!paused_) return;
    paused_ = false;
    world().time().timeScale = timeScale_;
    eng::AudioSystem::Get(world()).SetPaused(false);
    if (sheet) sheet->SetActive(false);
}

}  // namespace runmat
