/*
 * Shows a race's result, plays its sounds and runs an optional replay before the dialog closes.
 * StartReplay and EndReplay form a pair: the first hides the dialog and the HUD and pauses the
 * sound, the second puts them back. The replaying_ flag guards both, so each replay is undone
 * once. The OK button goes through DoClose, which stops a running replay and then closes after a
 * short wait.
 */
#include "screens/race/RaceEndDialog.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/replay/ReplayPlayer.h"
#include "race/replay/ReplayRecorder.h"
#include "screens/mainui/MainUI.h"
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

// Tests the player and the recorder as well as the recording, so StartReplay can dereference both
// afterwards.
bool ReplayAvailable() {
    const Game* game = Game::instance;
    return game && game->replayPlayer && game->replayRecorder && game->replayRecorder->HasReplay();
}

// The HUD under the dialogs (top bar, race cards, name labels).
eng::CanvasGroup* Hud() {
    const Game* game = Game::instance;
    const auto* ui = game ? dynamic_cast<const MainUI*>(game->mainUI) : nullptr;
    if (!ui || !ui->hud) return nullptr;
    auto* group = ui->hud->GetComponent<eng::CanvasGroup>();
    // Adds a group when the HUD has none, so that one component can hide all of it.
    return group ? group : ui->hud->AddComponent<eng::CanvasGroup>();
}

}  // namespace

void RaceEndDialog::Init(bool win, int winnnings) {
    win_ = win;
    winnings_ = winnnings;
    if (closeButton) {
        // Init runs again when the result changes while the dialog is up; without this clearing,
        // one press would call DoClose once per Init.
        closeButton->onClick.RemoveAllListeners();
        closeButton->SetLabelText("OK");
        closeButton->onClick.AddListener([this] { DoClose(); });
    }
    if (replayButton) {
        replayButton->onClick.RemoveAllListeners();
        replayButton->SetLabelText("Replay");
        replayButton->onClick.AddListener([this] { StartReplay(); });
        replayButton->gameObject().SetActive(ReplayAvailable());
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
    // The loop ends on whichever frame passes popInSeconds, so the exact full size is set here.
    card->SetLocalScale(eng::Vec3(1.0f));
}

eng::Routine RaceEndDialog::PlayCues() {
    co_await eng::Wait(winLoseClipSeconds);
    PlayWinLoseClip();
    // Both times count from the start of this routine, so the second wait is only the difference:
    // 0.45 - 0.15 = 0.30 s.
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

bool RaceEndDialog::StartReplay() {
    // closeRoutine_ is static, so a replay is also refused while another race-end dialog is
    // closing.
    if (replaying_ || closeRoutine_ || !ReplayAvailable()) return false;
    Game& game = *Game::instance;
    if (!game.replayPlayer->Play(*game.replayRecorder)) return false;
    replaying_ = true;
    player_ = game.replayPlayer;
    replayEnd_ = game.replayPlayer->finished.Connect([this] { EndReplay(); });
    eng::AudioSystem& audio = eng::AudioSystem::Get(world());
    // Records whether this replay did the pausing; sound that was already paused stays paused when
    // the replay ends.
    pausedSound_ = !audio.paused();
    if (pausedSound_) audio.SetPaused(true);
    ShowForReplay(true);
    return true;
}

void RaceEndDialog::EndReplay() {
    if (!replaying_) return;
    // Cleared before the rest, so a second call, such as the one OnDestroy makes after Stop,
    // returns at the guard above if the first already ran.
    replaying_ = false;
    replayEnd_.Disconnect();
    player_.Reset();
    if (pausedSound_) eng::AudioSystem::Get(world()).SetPaused(false);
    pausedSound_ = false;
    ShowForReplay(false);
}

void RaceEndDialog::ShowForReplay(bool replay) {
    if (content) {
        content->SetAlpha(replay ? 0.0f : 1.0f);
        content->blocksRaycasts = !replay;
        content->interactable = !replay;
    }
    if (replayMarker) replayMarker->SetActive(replay);
    // The HUD's buttons (the race screen's menu) stay out of reach too: the
    // round is the dialog's to end.
    eng::CanvasGroup* hud = Hud();
    if (!hud) return;
    if (replay) {
        // Saved before the HUD is changed, so the restore brings back its earlier state, even if
        // it was partly faded or not clickable.
        hudWas_ = {hud->alpha(), hud->blocksRaycasts, hud->interactable};
        hud->SetAlpha(0.0f);
        hud->blocksRaycasts = false;
        hud->interactable = false;
        return;
    }
    hud->SetAlpha(hudWas_.alpha);
    hud->blocksRaycasts = hudWas_.blocksRaycasts;
    hud->interactable = hudWas_.interactable;
}

void RaceEndDialog::OnDestroy() {
    if (!replaying_) return;
    // The replay must not outlive the dialog that started it.
    if (player_) player_->Stop();
    EndReplay();
}

void RaceEndDialog::DoClose() {
    if (closeRoutine_) return;
    if (replaying_ && player_) player_->Stop();
    eng::Log::Info("RaceEndClose");
    closeRoutine_ = StartRoutine(CloseAfterBeat());
}

eng::Routine RaceEndDialog::CloseAfterBeat() {
    co_await eng::Wait(closeDelaySeconds);
    if (closeButton) closeButton->onClick.RemoveAllListeners();
    // The handle is shared by all race-end dialogs and must be emptied here: while it is set,
    // DoClose and StartReplay do nothing in any of them.
    closeRoutine_ = {};
    Close();
}

}  // namespace runmat
