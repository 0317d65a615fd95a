// The race-end dialog's instant replay on the real game without a window:
// "Replay" shows once a race was recorded, plays the recording at half
// speed on visual copies from a camera of its own while game time stands
// still, then gives back the scene exactly as it was and the dialog as it
// was; "OK" during a replay ends it and the round is paid once.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/controller/Game.h"
#include "game/rounds/BaseRound.h"
#include "game/states/RaceStateBase.h"
#include "game/ui/GameUI.h"
#include "game/ui/RaceUIPanel.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "race/objects/RunmatObject.h"
#include "race/replay/ReplayPlayer.h"
#include "race/replay/ReplayRecorder.h"
#include "screens/race/RaceEndDialog.h"
#include "tests/screens/GameScreens.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat::testing {
namespace {

// What a replay must leave as it found: every racing object's pose, active
// flag and renderers, and the race camera.
struct SceneState {
    // Holds plain values rather than pointers, so a snapshot stays as it was while the scene moves
    // on.
    struct Object {
        eng::Vec3 position;
        eng::Quat rotation;
        bool active;
        std::vector<bool> renderers;
    };
    std::vector<Object> objects;
    eng::Vec3 cameraPosition;
    eng::Quat cameraRotation;
    bool cameraOn = false;

    // Needs a running round, since the objects come from Game::instance and its current round.
    // Their order is the order of that list, and ExpectEqual relies on it to pair them up.
    static SceneState Of(const eng::Camera& camera) {
        SceneState s;
        for (RunmatObject* o : Game::instance->currentRound->GetAllActiveObjects()) {
            Object entry{o->transform().position(),
                         o->transform().rotation(),
                         o->gameObject().activeSelf(),
                         {}};
            for (auto* r : o->gameObject().GetComponentsInChildren<eng::MeshRenderer>(true))
                entry.renderers.push_back(r->enabled());
            s.objects.push_back(entry);
        }
        s.cameraPosition = camera.transform().position();
        s.cameraRotation = camera.transform().rotation();
        s.cameraOn = camera.enabled();
        return s;
    }
    void ExpectEqual(const SceneState& other) const {
        // The sizes are asserted first because the loop indexes both lists. Poses are compared
        // without a tolerance: the replay has to leave the originals alone or put back the same
        // values, and even a small drift fails.
        ASSERT_EQ(objects.size(), other.objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i].position, other.objects[i].position) << "object " << i;
            EXPECT_EQ(objects[i].rotation, other.objects[i].rotation) << "object " << i;
            EXPECT_EQ(objects[i].active, other.objects[i].active) << "object " << i;
            EXPECT_EQ(objects[i].renderers, other.objects[i].renderers) << "object " << i;
        }
        EXPECT_EQ(cameraPosition, other.cameraPosition);
        EXPECT_EQ(cameraRotation, other.cameraRotation);
        EXPECT_EQ(cameraOn, other.cameraOn);
    }
};

class RaceEndDialogReplay : public GameScreens {
  protected:
    // Set in the constructor because GameScreens::SetUp reads the flag when it opens the app;
    // setting it after that call would have no effect.
    RaceEndDialogReplay() { headless = true; }
    void SetUp() override {
        GameScreens::SetUp();
        Run(0.6);
        // Each test starts from an empty save folder, so the name has to be confirmed before the
        // play button can be pressed.
        Press("ConfirmNameButton");
        Run(0.3);
        game = Game::instance;
        // The camera the race is seen through. A replay switches it off and has to switch it on
        // again, which both replay tests check.
        camera = game->replayPlayer->sceneCamera;
        ASSERT_NE(camera, nullptr);
    }
    // A team race that runs past the replay's four seconds and ends at its
    // belt timer, which opens the race-end dialog at once.
    RaceEndDialog& RaceToTheEnd() {
        Press("PlayButton");
        Run(2.0);
        Press("StartRaceButton");
        Run(9.0);
        auto* state = dynamic_cast<RaceStateBase*>(game->GetStateComponent(GameState::Race));
        EXPECT_TRUE(state && state->racing());
        // Ends the race by calling the timer's handler instead of waiting for the belt. The nine
        // seconds before it are more than the recording can hold, so it is full by now.
        state->OnRunmatTimerEnd();
        Run(0.5);
        auto* dialog = game->GetDialog<RaceEndDialog>(RaceEndDialog::Id);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    PlayerSave& save() { return *PlayerSaveStore::Save(); }

    Game* game = nullptr;
    eng::Camera* camera = nullptr;
};

TEST_F(RaceEndDialogReplay, ReplayPlaysAtHalfSpeedThenGivesBackTheSceneAndTheDialog) {
    RaceEndDialog& dialog = RaceToTheEnd();
    ReplayPlayer& player = *game->replayPlayer;
    const ReplayRecording& rec = game->replayRecorder->recording();
    ASSERT_TRUE(game->replayRecorder->HasReplay());
    // A full recording is what makes the timing below predictable: four seconds recorded, eight to
    // play.
    EXPECT_EQ(rec.frames(), rec.capacity());
    ASSERT_TRUE(ui->CanClick("ReplayButton"));
    EXPECT_EQ(dialog.replayButton->GetComponentInChildren<eng::Text>()->text(), "Replay");
    // Taken with the dialog already open, just before the replay starts, and compared again after
    // the replay has ended.
    const SceneState before = SceneState::Of(*camera);
    const int round = save().roundNumber;

    // Pressed between frames, so that no step moves the race after the look.
    dialog.replayButton->onClick.Invoke();
    ASSERT_TRUE(player.playing());
    EXPECT_TRUE(dialog.replaying());
    EXPECT_TRUE(dialog.replayMarker->activeInHierarchy());
    // The dialog is only made transparent and stays alive, so the same object can be shown again
    // afterwards.
    EXPECT_EQ(dialog.content->alpha(), 0.0f);
    EXPECT_FALSE(ui->CanClick("OkButton")) << "the hidden dialog cannot be pressed";
    EXPECT_FALSE(ui->CanClick("MenuButton")) << "nor the race screen's menu under it";
    EXPECT_FALSE(camera->enabled());
    ASSERT_NE(player.camera(), nullptr);
    EXPECT_TRUE(player.camera()->enabled());

    const double gameTime = world.time().time;
    // The position counts recorded seconds, not played ones, so the start is kept and only the
    // difference is checked.
    const double from = player.position();
    Run(2.0);
    // Two seconds at half speed move the position by 1.0. A frame of 0.05 s moves it by 0.025, so
    // the tolerance covers about two frames.
    EXPECT_NEAR(player.position() - from, 1.0, 0.06) << "two seconds play one recorded";
    // Compared exactly, as time that is held must not creep by even one frame.
    EXPECT_EQ(world.time().time, gameTime) << "the round's time stands still";
    eng::SceneObject* proxies = world.Find("ReplayProxies");
    ASSERT_NE(proxies, nullptr);
    const auto& subjects = game->replayRecorder->subjects();
    // Child i of the proxies is the copy of subject i. Each copy is compared with the recording
    // sampled at the player's current position; where the object was not present, its copy must be
    // hidden and its pose means nothing.
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const ReplayRecording::Pose pose = rec.Sample(subjects[i].track, player.position());
        const eng::Transform* copy = proxies->transform().GetChild(i);
        EXPECT_EQ(copy->gameObject().activeSelf(), pose.present) << "object " << i;
        if (!pose.present) continue;
        const eng::Vec3 d = copy->position() - pose.position;
        EXPECT_LT(glm::length(d), 1e-3f) << "object " << i;
    }

    // The rest of the eight seconds, frame by frame, to look at the scene in
    // the frame the replay ends.
    const double frame = 1.0 / 20.0;
    // Starts at 2.0 for the seconds already run above. The limit of 10 ends the loop if the replay
    // never stops.
    double played = 2.0;
    while (player.playing() && played < 10.0) {
        app->Frame(frame);
        played += frame;
    }
    // 2 * 4 s = 8 s, give or take three frames of 0.05 s.
    EXPECT_NEAR(played, 2.0 * rec.duration(), 0.15) << "half speed: eight seconds for four";
    EXPECT_FALSE(player.playing());
    EXPECT_FALSE(dialog.replaying());
    EXPECT_FALSE(dialog.replayMarker->activeInHierarchy());
    EXPECT_EQ(dialog.content->alpha(), 1.0f);
    // A hold left behind would keep the game's time frozen after the replay.
    EXPECT_EQ(world.time().holds, 0);
    EXPECT_EQ(world.Find("ReplayProxies"), nullptr);
    SceneState::Of(*camera).ExpectEqual(before);
    EXPECT_TRUE(ui->CanClick("ReplayButton")) << "the replay can be watched again";

    Press("OkButton");
    Run(0.3);
    EXPECT_EQ(game->GetDialog<RaceEndDialog>(RaceEndDialog::Id), nullptr);
    // Watching the replay must not count as a round; only the OK press moves the number on, and by
    // one.
    EXPECT_EQ(save().roundNumber, round + 1);
}

TEST_F(RaceEndDialogReplay, OkDuringTheReplayEndsItAndTheRoundIsPaidOnce) {
    RaceEndDialog& dialog = RaceToTheEnd();
    const int round = save().roundNumber;
    const int money = save().money;
    // Read while the dialog is open, because closing removes it and the reference must not be used
    // after the last Run.
    const int winnings = dialog.winnings();
    Press("ReplayButton");
    Run(1.0);
    ASSERT_TRUE(game->replayPlayer->playing());
    // Called twice with no frame in between, as a double press could do. The first call ends the
    // replay and starts the closing; the second must not pay the winnings again or skip a round.
    dialog.DoClose();
    dialog.DoClose();
    EXPECT_FALSE(game->replayPlayer->playing()) << "closing ends the replay at once";
    EXPECT_EQ(world.time().holds, 0);
    EXPECT_TRUE(camera->enabled());
    Run(0.5);
    EXPECT_EQ(game->GetDialog<RaceEndDialog>(RaceEndDialog::Id), nullptr);
    EXPECT_EQ(save().roundNumber, round + 1);
    EXPECT_EQ(save().money, money + winnings);
    EXPECT_EQ(world.Find("ReplayProxies"), nullptr);
}

TEST_F(RaceEndDialogReplay, ARaceEndWithoutARecordingOffersNoReplay) {
    Press("PlayButton");
    Run(2.0);
    Press("StartRaceButton");
    Run(4.0);
    auto* panel = dynamic_cast<RaceUIPanel*>(game->mainUI->GetGameStateBehaviour(GameState::Race));
    // Opens the dialog through the race panel while the race is still running, so no race end has
    // come before it that could offer a recording.
    panel->ShowRaceWinner("", 60, false);
    Run(0.5);
    auto* dialog = game->GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->replayButton->gameObject().activeSelf());
    // Hiding the button is not the only guard: a direct call has to refuse as well.
    EXPECT_FALSE(dialog->StartReplay());
    EXPECT_TRUE(ui->CanClick("OkButton"));
}

}  // namespace
}  // namespace runmat::testing
