#pragma once
// The tournament screen: the bracket of the current tournament level by
// level, the wait until the next tournament race (counting down live), and
// the start of that race: free for the first races, after a rewarded video
// for the later ones, and always after the player has chosen its cars.
// Whether the player may race is fixed when the dialog is initialised.

#include <cstdint>
#include <string>
#include <vector>

#include "screens/tournament/TournamentElement.h"
#include "uikit/dialogs/UIDialog.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace runmat {

class CustomButton;
struct ConfigCarPreset;
struct TournamentInfo;

class TournamentDialog : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/TournamentDialog";
    static constexpr const char* Id = "TournamentDialog";

    // Scene-editor fields.
    std::vector<TournamentRaceUIElementLevel> uiElementLevels;
    CustomButton* closeButton = nullptr;
    CustomButton* startRaceButton = nullptr;
    eng::SceneObject* cooldownParent = nullptr;
    eng::Text* timeRemainingText = nullptr;
    eng::SceneObject* videoImage = nullptr;

    // Call once, right after the dialog is shown.
    void Init();
    void StartTournamentRace();
    void ChooseCarToStartRace();
    // The first races of a tournament season need no advert.
    static bool freeRace();
    bool canRace() const { return canRace_; }

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }
    void Update() override;

  private:
    void StartWithCars(const std::vector<const ConfigCarPreset*>& cars);

    TournamentInfo* info_ = nullptr;
    bool canRace_ = false;
    std::int64_t cooldownTime_ = 0;
};

}  // namespace runmat
