#include "screens/race/RaceEndDialog.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "uikit/animation/Mathfx.h"
#include "uikit/audio/AudioService.h"
#include "uikit/buttons/CustomButton.h"
#include "uikit/buttons/GraphicChanger.h"

namespace runmat {

namespace {

bool SoundOn() {
    const PlayerSave* save = PlayerSaveStore::Save();
    return save && save->soundOn;
}

}  // namespace

void RaceEndDialog::Init(bool win, int winnnings) {
    win_ = win;
    winnings_ = winnnings;
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
        closeButton->SetLabelText("OK");
        closeButton->onClick.AddListener([this] { DoClose(); });
    }
    if (graphicChanger) graphicChanger->SetActive(win);
    const std::string amount = std::to_string(winnnings);
    if (winningsText) winningsText->SetText(amount);
    if (loseMoneyText) loseMoneyText->SetText(amount);
}

void RaceEndDialog::Start() {
    StartRoutine(PlayCues());
    if (card) StartRoutine(PopIn());
}

eng::Routine RaceEndDialog::PopIn() {
    for (float t = 0.0f; t < popInSeconds; t += world().time().deltaTime) {
        const float s = Mathfx::Berp(popInFrom, 1.0f, t / popInSeconds);
        card->SetLocalScale(eng::Vec3(s, s, 1.0f));
        co_await eng::NextFrame();
    }
    card->SetLocalScale(eng::Vec3(1.0f));
}

eng::Routine RaceEndDialog::PlayCues() {
    co_await eng::Wait(winLoseClipSeconds);
    PlayWinLoseClip();
    co_await eng::Wait(trophyClipSeconds - winLoseClipSeconds);
    PlayTrophyClip();
}

void RaceEndDialog::PlayWinLoseClip() {
    if (!SoundOn()) return;
    const auto& clip = win_ ? winClip : loseClip;
    if (clip) AudioService::instance(world()).PlaySoundEffect(clip, 1.0f);
}

void RaceEndDialog::PlayTrophyClip() {
    if (!SoundOn() || !win_ || !trophyClip) return;
    AudioService::instance(world()).PlaySoundEffect(trophyClip, 1.0f);
}

void RaceEndDialog::DoClose() {
    if (closeRoutine_) return;
    eng::Log::Info("RaceEndClose");
    closeRoutine_ = StartRoutine(CloseAfterBeat());
}

eng::Routine RaceEndDialog::CloseAfterBeat() {
    co_await eng::Wait(closeDelaySeconds);
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    closeRoutine_ = {};
    Close();
}

}  // namespace runmat
