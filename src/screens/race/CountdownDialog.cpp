/*
 * Adds up the world's frame times and derives both the number's pop and its text from that one
 * sum, until the dialog closes itself.
 */
#include "screens/race/CountdownDialog.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"

namespace runmat {

void CountdownDialog::OnEnable() {
    elapsed_ = 0.0;
    // Update never computes -1, so its first call always writes the text.
    shown_ = -1;
}

void CountdownDialog::Start() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (countdownSource && save && save->soundOn) countdownSource->Play();
}

void CountdownDialog::Update() {
    elapsed_ += world().time().deltaTime;
    // This closes at 3 + 0.5 = 3.5 s, so "GO!" goes before its fade would begin at 0.6.
    if (elapsed_ >= from + goSeconds) {
        Close();
        return;
    }
    const double beat = elapsed_ - std::floor(elapsed_);
    if (numberGroup) {
        const float pop = static_cast<float>(1.4 - 0.5 * beat);
        numberGroup->transform().SetLocalScale(eng::Vec3(pop, pop, 1.0f));
        numberGroup->SetAlpha(static_cast<float>(beat < 0.6 ? 1.0 : 1.0 - (beat - 0.6) / 0.4));
    }
    // At 1.2 s the floor is 1 and left is 2; from 3.0 s left is 0.
    const int left = from - static_cast<int>(std::floor(elapsed_));
    if (left == shown_) return;
    shown_ = left;
    const std::string text = left > 0 ? std::to_string(left) : "GO!";
    if (numberText) numberText->SetText(text);
    if (numberShadow) numberShadow->SetText(text);
}

}  // namespace runmat
