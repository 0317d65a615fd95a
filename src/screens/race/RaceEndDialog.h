#pragma once
// The result of a race: the win or the lose artwork, the coins the race
// pays, one "OK" button and, when the race was recorded, "Replay". Closing
// takes a short beat (0.05 s) for the press to show; a second press while
// closing is ignored. The result sting and the trophy sound play when the
// dialog's pop-in animation reaches them. Replay hides the dialog and the
// game's HUD behind a "REPLAY" marker while the game's replay player plays,
// with the sound paused; OK during a replay ends it first, so the round
// closes and pays as it would have.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "uikit/dialogs/UIDialog.h"

namespace eng {
class AudioClip;
class CanvasGroup;
class SceneObject;
class Text;
class Transform;
}  // namespace eng

namespace runmat {

class CustomButton;
class GraphicChanger;
class ReplayPlayer;

class RaceEndDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/RaceEndDialog";
    static constexpr const char* Id = "RaceEndDialog";
    static constexpr double closeDelaySeconds = 0.05;
    // When the pop-in reaches the result sting and the trophy.
    static constexpr double winLoseClipSeconds = 0.15;
    static constexpr double trophyClipSeconds = 0.45;

    // Scene-editor fields.
    CustomButton* closeButton = nullptr;
    CustomButton* replayButton = nullptr;
    // What a replay hides (the backdrop and the card) and what it shows.
    eng::CanvasGroup* content = nullptr;
    eng::SceneObject* replayMarker = nullptr;
    GraphicChanger* graphicChanger = nullptr;
    eng::Text* winningsText = nullptr;
    eng::Text* loseMoneyText = nullptr;
    std::shared_ptr<eng::AudioClip> winClip;
    std::shared_ptr<eng::AudioClip> loseClip;
    std::shared_ptr<eng::AudioClip> trophyClip;
    // What pops in (the card with its shadow) from popInFrom of its size.
    eng::Transform* card = nullptr;
    static constexpr float popInFrom = 0.8f;
    static constexpr float popInSeconds = 0.25f;

    void Init(bool win, int winnnings);
    void PlayWinLoseClip();
    void PlayTrophyClip();
    void DoClose();
    // Plays the race's replay; false when there is none or one already plays.
    bool StartReplay();
    bool replaying() const { return replaying_; }

    bool win() const { return win_; }
    bool userWon() const { return win_; }
    int winnings() const { return winnings_; }
    // A close is running (shared by every race-end dialog).
    static bool closing() { return static_cast<bool>(closeRoutine_); }

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Routine CloseAfterBeat();
    eng::Routine PlayCues();
    eng::Routine PopIn();
    void EndReplay();
    void ShowForReplay(bool replay);

    static inline eng::RoutineHandle closeRoutine_;
    bool win_ = false;
    int winnings_ = 0;
    bool replaying_ = false;
    bool pausedSound_ = false;
    struct GroupState {
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        bool interactable = true;
    };
    GroupState hudWas_;
    eng::Connection replayEnd_;
    eng::Ref<ReplayPlayer> player_;
};

}  // namespace runmat
