#pragma once
// The countdown before a race: 3, 2, 1 and "GO!", each number popping in
// large and shrinking and fading through its second, with the countdown
// sound when sound is on; then it closes itself, which starts the race.
// Runs on the world's clock.

#include <string>

#include "uikit/dialogs/UIDialog.h"

namespace eng {
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace eng

namespace runmat {

class CountdownDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/CountdownDialog";
    static constexpr const char* Id = "CountdownDialog";
    static constexpr int from = 3;
    static constexpr double goSeconds = 0.5;

    eng::Text* numberText = nullptr;
    // A dark copy of the number under it (its outline).
    eng::Text* numberShadow = nullptr;
    // Scales and fades the number.
    eng::CanvasGroup* numberGroup = nullptr;
    eng::AudioSource* countdownSource = nullptr;

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    double elapsed_ = 0.0;
    int shown_ = -1;
};

}  // namespace runmat
