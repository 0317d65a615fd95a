#pragma once
// The paint shop: the track in use and one tile per configured track. An
// owned track's tile puts its skin on the belt at once and saves it as the
// player's track; another tile buys the track with coins or unlocks it with
// a rewarded video (the belt keeps its skin until the tile is pressed again).

#include <string>
#include <vector>

#include "uikit/dialogs/UIDialog.h"

namespace eng {
class RectTransform;
}

namespace runmat {

class CustomButton;
class TrackDisplay;
struct ConfigTrack;

class TrackShop : public UIDialog {
  public:
    static constexpr const char* Path = "Dialogs/TrackShop";
    static constexpr const char* Id = "TrackShop";
    static constexpr const char* TileName = "TrackTile";

    // Scene-editor fields.
    std::string trackDisplayTemplate;
    TrackDisplay* playerTrackDisplay = nullptr;
    eng::RectTransform* trackDisplayParent = nullptr;
    CustomButton* closeButton = nullptr;

    // Call once, right after the dialog is shown.
    void Init();
    // The tiles in configuration order.
    const std::vector<TrackDisplay*>& tiles() const { return tiles_; }
    void OnTrackPressed(std::size_t index);

    bool IsCloseByDestroy() override { return true; }
    std::string GetDialogID() override { return Id; }

  private:
    void ShowTrackInUse(const std::string& name);
    void Unlock(std::size_t index);

    std::vector<TrackDisplay*> tiles_;
};

}  // namespace runmat
