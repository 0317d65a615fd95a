/*
 * Creates the track tiles and handles a press by using, buying or unlocking the track. Ownership
 * is read from the save by track name, and the configured track is found by index at the time of
 * the press. Both ways of getting a track end in Unlock, which redraws the tile, records the name
 * and writes the save. Choosing an owned track writes the save on its own path.
 */
#include "screens/shop/TrackShop.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "race/belt/Runmat.h"
#include "screens/shop/TrackDisplay.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

namespace {

const std::vector<ConfigTrack>& Tracks() {
    // The function returns a reference, so the empty result has to outlive the call; hence the
    // static list.
    static const std::vector<ConfigTrack> none;
    if (!Game::instance || !Game::instance->config.root) return none;
    return Game::instance->config.root->tracks;
}

bool Owns(const PlayerSave& save, const std::string& name) {
    return std::find(save.ownedTracks.begin(), save.ownedTracks.end(), name) !=
           save.ownedTracks.end();
}

}  // namespace

void TrackShop::Init() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    ShowTrackInUse(PlayerService::GetPlayersTrackName());
    tiles_.clear();
    const auto& tracks = Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        eng::SceneObject* made = world().Instantiate(trackDisplayTemplate, trackDisplayParent);
        TrackDisplay* tile = made ? made->GetComponent<TrackDisplay>() : nullptr;
        if (!tile) continue;
        const ConfigTrack& track = tracks[i];
        // A track without a name is handled as the empty string for its label, texture and
        // ownership alike.
        const std::string name = track.name.value_or("");
        made->SetName(TileName);
        if (tile->nameText) tile->nameText->SetText(name);
        tile->Init(PlayerService::GetTrack(name), Owns(*save, name), track.cost,
                   track.buyWithVideoAd);
        // The tile's listener keeps only the index, so the press works with the configuration and
        // the save as they are then.
        tile->OnClick.Add([this, i] { OnTrackPressed(i); });
        tiles_.push_back(tile);
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(this, [this] { Close(); });
    }
}

void TrackShop::ShowTrackInUse(const std::string& name) {
    if (!playerTrackDisplay) return;
    // The tile for the track in use is always drawn as owned, so the cost of 0 is only a filler.
    playerTrackDisplay->Init(PlayerService::GetTrack(name), true, 0, false);
    if (playerTrackDisplay->nameText) playerTrackDisplay->nameText->SetText("In use: " + name);
}

void TrackShop::OnTrackPressed(std::size_t index) {
    PlayerSave* save = PlayerSaveStore::Save();
    const auto& tracks = Tracks();
    if (!save || index >= tracks.size() || index >= tiles_.size()) return;
    const ConfigTrack& track = tracks[index];
    const std::string name = track.name.value_or("");
    // Ownership is tested first, so pressing an owned track neither charges coins nor shows a
    // video again.
    if (Owns(*save, name)) {
        // Without a belt only the skin change is skipped; the choice is still saved.
        if (Game::instance && Game::instance->runmat)
            Game::instance->runmat->SetRunmatTexture(PlayerService::GetTrack(name));
        save->track = name;
        ShowTrackInUse(name);
        PlayerSaveStore::UpdateSaveOnDisk();
        return;
    }
    if (track.buyWithVideoAd) {
        // The video ends later, possibly after the shop was closed, so the reward goes through a
        // Ref. In that case nothing is unlocked.
        eng::Ref<TrackShop> self(this);
        AdsService::ShowVideoAd(
            [self, index] {
                if (self) self->Unlock(index);
            },
            [] {});
        return;
    }
    // Having exactly the price is enough: 50 coins buy a track costing 50 and leave 0.
    if (save->money < track.cost) return;
    // The coins are taken before Unlock because Unlock writes the save, so the payment and the new
    // track reach the disk together.
    save->money -= track.cost;
    Unlock(index);
    if (Game::instance) Game::instance->UpdatePlayerMoney(0);
}

// Marks the track owned (its tile shows the owned look) and writes the save.
void TrackShop::Unlock(std::size_t index) {
    PlayerSave* save = PlayerSaveStore::Save();
    const auto& tracks = Tracks();
    if (!save || index >= tracks.size() || index >= tiles_.size()) return;
    const ConfigTrack& track = tracks[index];
    const std::string name = track.name.value_or("");
    tiles_[index]->Init(PlayerService::GetTrack(name), true, track.cost, false);
    // Two videos started for the same track may both finish; the test keeps its name from being
    // added twice.
    if (!Owns(*save, name)) save->ownedTracks.push_back(name);
    PlayerSaveStore::UpdateSaveOnDisk();
}

}  // namespace runmat
