/*
 * Shows the saved sound and music choices and stores later changes. Init sets a switch and then
 * attaches its handler; from there a toggle change updates the save in memory, is applied to the
 * game and is written to disk.
 */
#include "screens/settings/SettingsPopup.h"

#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "screens/settings/UIOption.h"
#include "uikit/audio/MusicPlayer.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/ToggleButton.h"

namespace runmat {

void SettingsPopup::Init() {
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    // The state is set before listening, so that opening the popup writes nothing.
    if (soundOption) {
        soundOption->SetState(save->soundOn);
        // SetSound and SetMusic are static: they fetch the save on each call and use no state of
        // the popup.
        if (soundOption->optionToggle)
            soundOption->optionToggle->onValueChanged.AddListener(this, SetSound);
    }
    if (musicOption) {
        musicOption->SetState(save->musicOn);
        if (musicOption->optionToggle)
            musicOption->optionToggle->onValueChanged.AddListener(this, SetMusic);
    }
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(this, [this] { DestroyClose(); });
    }
}

void SettingsPopup::SetSound(bool on) {
    PlayerSave* save = PlayerSaveStore::Save();
    if (!save || save->soundOn == on) return;
    save->soundOn = on;
    if (Game::instance) Game::instance->SetSoundsOn(on);
    PlayerSaveStore::UpdateSaveOnDisk();
}

void SettingsPopup::SetMusic(bool on) {
    PlayerSave* save = PlayerSaveStore::Save();
    // A value the save already holds stops here, so a repeated "on" neither calls PlayGameMusic
    // again nor writes to disk.
    if (!save || save->musicOn == on) return;
    save->musicOn = on;
    MusicPlayer* music = Game::instance ? Game::instance->musicPlayer : nullptr;
    // With no music player the choice is still stored below.
    if (music) {
        if (on)
            music->PlayGameMusic();
        else
            music->Stop();
    }
    PlayerSaveStore::UpdateSaveOnDisk();
}

}  // namespace runmat
