/*
 * Plays the game unattended by pressing its buttons, and keeps its own count of races and coins.
 * Update runs once a frame: it does the bookkeeping, answers the name popup, and hands over to
 * Act, which deals with a pause sheet, running errands and the shop before the handler for the
 * current game state. Presses go through Pressed, where a button that stays blocked too long
 * becomes the run's failure. InRace ends each finished race in FinishRace, whose totals Summary
 * reports next to the coins in the save.
 */
#include "app/Autopilot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"
#include "game/states/RaceStateBase.h"
#include "game/ui/GameUI.h"
#include "messages/save/PlayerSave.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "screens/mainui/MenuPanel.h"
#include "screens/prerace/BetPanel.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/prerace/DisplayElement.h"
#include "screens/prerace/MiscPanel.h"
#include "screens/prerace/PreRacePanel.h"
#include "screens/race/RaceEndDialog.h"
#include "screens/race/RacePanel.h"
#include "screens/settings/UsernamePopup.h"
#include "screens/shop/CarShop.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

namespace {

constexpr double kThinkSeconds = 0.5;
constexpr double kSettleSeconds = 2.0;
constexpr double kReadResultSeconds = 1.0;
constexpr int kBetPicks = 3;
// How long a button may stay unpressable (a pop-in, a fade) before the run fails.
constexpr double kBlockedSeconds = 5.0;
constexpr int kNoteEveryFrames = 15;
constexpr double kGiveUpAfterSeconds = 3.0;

// Bet and misc races have states of their own, while team and tournament races share the rest and
// differ by nextTournamentRace. It fits a running race only: the set-up states PreCarBetRace and
// MiscPreRace land in the default too.
std::string ModeOf(const Game& game) {
    switch (game.GetGameState()) {
        case GameState::CarBetRace:
            return "bet";
        case GameState::MiscRace:
            return "misc";
        default:
            return game.nextTournamentRace ? "tournament" : "team";
    }
}

}  // namespace

// A race counts as finished as soon as its dialog's close button is pressed, so this also waits
// until that dialog has closed.
bool Autopilot::done() const {
    return finished_ >= racesToPlay && !RaceEndDialog::closing();
}

double Autopilot::Now() const {
    return world().time().time;
}

// The save must exist here; Update returns early without one.
Autopilot::Want Autopilot::Desired() const {
    // A first launch plays a team race straight away, as the title card's play does.
    if (PlayerSaveStore::Save()->roundNumber == 0) return Want::Team;
    if (MenuPanel::TournamentRaceAvailable()) return Want::Tournament;
    // With betRaceEvery at 4, the bet comes up when finished_ is 3, 7 or 11. The value must not be
    // zero, as it divides.
    return finished_ % betRaceEvery == betRaceEvery - 1 ? Want::Bet : Want::Team;
}

void Autopilot::Update() {
    Game* game = Game::instance;
    if (!game || !game->started() || done()) return;
    if (!ui_) ui_ = std::make_unique<UiDriver>(world());
    // Errands press through the same Press as the rest, so a button that blocks an errand also
    // counts towards failure_.
    if (!errands_)
        errands_ = std::make_unique<ShopErrands>(
            world(), [this](std::string_view name) { return Press(name); },
            [this](CustomButton& button) { return Press(button); });
    // A sample, so a button on show for fewer than 15 frames can be missed.
    if (world().time().frameCount % kNoteEveryFrames == 0) ui_->NoteVisibleButtons();
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    // The ledger starts from the save's coins once; after that it moves only by amounts worked out
    // here or reported by the errands. Taking the daily time along keeps an earlier daily grant
    // from being added again.
    if (!ledgerStarted_) {
        ledgerStarted_ = true;
        ledger_ = save->money;
        lastDailyCoinsTime_ = save->lastDailyCoinsTime;
    }
    // Comes before the popup's early return, so daily coins are booked in those frames too.
    WatchDailyCoins();
    if (AnswerNamePopup()) return;
    const int state = static_cast<int>(game->GetGameState());
    // A new state restarts the clock for its waits and clears the picks, so each set-up screen
    // begins at zero.
    if (state != lastState_) {
        lastState_ = state;
        stateSince_ = Now();
        pickedThisRound_ = 0;
    }
    Act(*game);
}

// Spots a grant by the changed time in the save, and books one dailyCoinAmount per change.
void Autopilot::WatchDailyCoins() {
    const PlayerSave& save = *PlayerSaveStore::Save();
    if (save.lastDailyCoinsTime == lastDailyCoinsTime_) return;
    lastDailyCoinsTime_ = save.lastDailyCoinsTime;
    ledger_ += Game::instance->config.root->dailyCoinAmount;
}

// Takes the driver's error text, empty when the press went through. The same error has to repeat
// for over 5 s to fail the run: first seen at 10.0, it fails after 15.0, but a different error at
// 12.0 restarts the count. The first failure is kept. A false result leaves the caller to try
// again on a later frame.
bool Autopilot::Pressed(const std::string& error) {
    if (error.empty()) {
        blockedOn_.clear();
        return true;
    }
    // Real seconds: game time stands still while the game is paused.
    const double now = world().time().realtimeSinceStartup;
    if (error != blockedOn_) {
        blockedOn_ = error;
        blockedSince_ = now;
    } else if (now - blockedSince_ > kBlockedSeconds && failure_.empty()) {
        failure_ = error;
        eng::Log::Error("autopilot: " + error);
    }
    return false;
}

bool Autopilot::Press(std::string_view name) {
    return Pressed(ui_->Click(name));
}

bool Autopilot::Press(CustomButton& button) {
    return Pressed(ui_->Click(button));
}

bool Autopilot::AnswerNamePopup() {
    // Only a first start asks, and it leaves the default name until answered.
    if (PlayerSaveStore::Save()->username.value_or("") != "Player") return false;
    auto* popup = world().FindObjectOfType<UsernamePopup>();
    if (!popup || !popup->okButton) return false;
    // The result is ignored and the frame ends either way, so nothing behind the popup is pressed
    // while it is up.
    Press(*popup->okButton);
    return true;
}

// True means the frame is used up, even if the press was blocked. The screen is noted only after a
// press that worked, so a blocked one is tried again. The first race is never abandoned, since one
// must be finished before this acts.
bool Autopilot::AbandonOnce(const std::string& screen) {
    if (abandoned_.count(screen) || finished_ < 1) return false;
    if (Press("MenuButton")) abandoned_.insert(screen);
    return true;
}

// The window loses focus once, early in the second race; the pause sheet
// must stop the race until it is tapped.
void Autopilot::PauseOnce() {
    if (pausedOnce_ || finished_ < 1 || raceStartedAt_ < 0.0) return;
    pausedOnce_ = true;
    // Focus returns at once, so what holds the race is the sheet itself, which Act taps on a later
    // frame.
    world().NotifyApplicationPause(true);
    world().NotifyApplicationPause(false);
}

// True means this frame belongs to the shop. There are two visits, both from the pre-race screen
// and after two finished races: the first by the shop button, the second by the first of the
// player's car cards.
bool Autopilot::VisitCarShop(Game& game) {
    if (game.GetDialog<CarShop>(CarShop::Id)) {
        if (Waited(kThinkSeconds)) Press("CarShopCloseButton");
        return true;
    }
    if (game.GetGameState() != GameState::PreRace || finished_ < 2 || shopVisits_ >= 2 ||
        !Waited(kSettleSeconds))
        return false;
    auto* panel =
        dynamic_cast<PreRacePanel*>(game.mainUI->GetGameStateBehaviour(GameState::PreRace));
    CustomButton* door = nullptr;
    if (shopVisits_ == 0)
        door = ui_->Find("CarShopButton");
    else if (panel && !panel->playercarDisplays.empty())
        door = panel->playercarDisplays.front()->button;
    // Without a door the frame goes on to the normal set-up, so a missing button does not hold up
    // the race.
    if (!door) return false;
    if (Press(*door)) {
        ++shopVisits_;
        // Makes the wait before closing the shop count from its opening, not from entering the
        // set-up screen.
        stateSince_ = Now();
    }
    return true;
}

void Autopilot::Act(Game& game) {
    // Comes first because game time, which the other waits use, stands still while paused. After a
    // failed press the second test keeps trying, until the press works or the time limit turns it
    // into a failure.
    if (ui_->CanClick("PauseOverlay") || blockedOn_.find("PauseOverlay") != std::string::npos) {
        Press("PauseOverlay");
        return;
    }
    if (errands_->busy()) {
        errands_->Step(Now());
        // Taken right after the step, because once the last errand ends this branch is no longer
        // entered and its coins would stay out of the ledger.
        ledger_ += errands_->TakeCoinChange();
        return;
    }
    if (VisitCarShop(game)) return;
    if (ui_->Find("PlayButton")) {
        if (Waited(kThinkSeconds)) Press("PlayButton");
        return;
    }
    switch (game.GetGameState()) {
        case GameState::Menu:
            InMenu(game);
            break;
        case GameState::PreRace:
            InPreRace(game);
            break;
        case GameState::PreCarBetRace:
            InBet(game);
            break;
        case GameState::MiscPreRace:
            InMisc(game);
            break;
        // States that are neither menu nor set-up come here; InRace returns if the state has no
        // race component.
        default:
            InRace(game);
            break;
    }
}

void Autopilot::InMenu(Game& game) {
    (void)game;
    if (!Waited(kThinkSeconds)) return;
    // The side screens once, early: the options and the chat.
    if (!visitedSideScreens_ && finished_ >= 1) {
        visitedSideScreens_ = true;
        // Queued errands start on the next frame, when Act finds them busy.
        errands_->QueueSettings();
        errands_->QueueChat();
        return;
    }
    if (shopDue()) {
        lastShopRace_ = finished_;
        errands_->QueueCarShop();
        // The paint shop joins on odd visits: the first, third, fifth and so on.
        if (++menuShopVisits_ % 2 == 1) errands_->QueuePaintShop();
        return;
    }
    if (advertDue()) {
        // Noted even when no advert is ready, so the menu goes on to a race instead of waiting for
        // one.
        lastAdvertRace_ = finished_;
        if (AdsService::Ready()) {
            errands_->QueueFreeCoins();
            return;
        }
    }
    switch (Desired()) {
        case Want::Tournament:
            if (ui_->CanClick("TournamentButton")) {
                errands_->QueueTournament();
                return;
            }
            [[fallthrough]];
        case Want::Team:
            Press("TeamRaceButton");
            return;
        case Want::Bet:
            Press("BetRaceButton");
            return;
    }
}

void Autopilot::InPreRace(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    const Want want = Desired();
    const bool tournament = game.nextTournamentRace.has_value();
    // A tournament race already set up is kept even when a bet is due; a plain team race is left
    // for the menu.
    if ((want == Want::Tournament && !tournament) || (want == Want::Bet && !tournament) ||
        errandDue()) {
        Press("MenuButton");
        return;
    }
    if (AbandonOnce("PreRacePanel")) return;
    Press("StartRaceButton");
}

// Picks `count` random cards of a set-up screen, one press per frame, then "Go".
template <class Panel>
static void PickCards(Autopilot& pilot, Panel& panel, int count, int& picked,
                      const std::function<bool(CustomButton&)>& press,
                      const std::function<bool(std::string_view)>& pressName) {
    // The second test covers a screen with fewer cards than count: with 3 wanted and 2 on show,
    // two good presses lead to Go.
    if (static_cast<int>(panel.selectedElements.size()) >= count ||
        picked >= static_cast<int>(panel.displays.size())) {
        pressName("GoButton");
        return;
    }
    std::vector<DisplayElement*> open;
    for (DisplayElement* card : panel.displays)
        if (!card->selected()) open.push_back(card);
    if (open.empty()) return;
    DisplayElement* pick =
        open[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(open.size())))];
    // Only a press that worked counts, and picked lives in the Autopilot across frames. After a
    // blocked press the next frame draws again, perhaps another card.
    if (pick->button && press(*pick->button)) ++picked;
    (void)pilot;
}

void Autopilot::InBet(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    if (Desired() != Want::Bet || errandDue()) {
        Press("MenuButton");
        return;
    }
    if (AbandonOnce("BetPanel")) return;
    auto* panel =
        dynamic_cast<BetPanel*>(game.mainUI->GetGameStateBehaviour(GameState::PreCarBetRace));
    if (!panel) return;
    PickCards(
        *this, *panel, kBetPicks, pickedThisRound_, [this](CustomButton& b) { return Press(b); },
        [this](std::string_view n) { return Press(n); });
}

// InMenu does not lead here, so Desired is not asked: a misc race that comes up is played with one
// pick.
void Autopilot::InMisc(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    auto* panel =
        dynamic_cast<MiscPanel*>(game.mainUI->GetGameStateBehaviour(GameState::MiscPreRace));
    if (!panel) return;
    PickCards(
        *this, *panel, 1, pickedThisRound_, [this](CustomButton& b) { return Press(b); },
        [this](std::string_view n) { return Press(n); });
}

void Autopilot::InRace(Game& game) {
    auto* state = dynamic_cast<RaceStateBase*>(game.GetStateComponent(game.GetGameState()));
    if (!state) return;
    // A negative raceStartedAt_ means no race is being timed, so only the first racing frame sets
    // it.
    if (state->racing() && raceStartedAt_ < 0.0) raceStartedAt_ = Now();
    PauseOnce();
    // A team race is given up once, a few seconds in.
    if (game.GetGameState() == GameState::Race && raceStartedAt_ >= 0.0 &&
        Now() - raceStartedAt_ > kGiveUpAfterSeconds && !state->raceEnded &&
        !game.nextTournamentRace && AbandonOnce("RacePanel")) {
        // Clears the start once the press worked, so the next race is timed afresh. After a
        // blocked press it stays, and giving up is tried again.
        if (abandoned_.count("RacePanel")) raceStartedAt_ = -1.0;
        return;
    }
    auto* dialog = game.GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    // A closing dialog can still be found, and without this check one race could be counted twice.
    if (!dialog || RaceEndDialog::closing()) return;
    // A replay is watched to its end: its dialog comes back by itself.
    if (dialog->replaying()) return;
    // Set at first sight and kept through a replay, so the replay adds nothing to the race's
    // measured time.
    if (dialogSeenAt_ < 0.0) dialogSeenAt_ = Now();
    if (Now() - dialogSeenAt_ < kReadResultSeconds) return;
    // finished_ does not yet include this race: with watchReplayEvery at 3 the second, fifth and
    // eighth races are replayed.
    const bool replayDue = finished_ % watchReplayEvery == 1 && !replayedThisRace_;
    if (replayDue && dialog->replayButton && dialog->replayButton->gameObject().activeSelf()) {
        if (Press(*dialog->replayButton)) replayedThisRace_ = true;
        return;
    }
    // The race is booked only after the close press went through; until then it is tried each
    // frame.
    if (!dialog->closeButton || !Press(*dialog->closeButton)) return;
    FinishRace(game, *state);
}

void Autopilot::FinishRace(Game& game, RaceStateBase& state) {
    const BaseRound& round = *game.currentRound;
    const bool userWon = round.HasUserBetCorrectly(state.winningObject);
    const std::string mode = ModeOf(game);
    std::int64_t paid = round.Winnings(userWon);
    if (game.nextTournamentRace && userWon && game.nextTournamentRace->level != 0)
        paid += TournamentService::tournamentWinnings;
    ledger_ += paid;
    ModeTally& tally = byMode_[mode];
    ++tally.played;
    tally.won += userWon;
    won_ += userWon;
    ++finished_;
    // The dialog comes up a set delay after the race is decided, so that delay is taken off.
    // Started at 10, seen at 55, with a delay of 2, the race took 43 s.
    const double decided = dialogSeenAt_ - RacePanel::endDialogDelaySeconds;
    const double seconds = raceStartedAt_ >= 0.0 ? std::max(0.0, decided - raceStartedAt_) : 0.0;
    // A race without a noted start goes in as 0 and still counts in the median.
    raceSeconds_.push_back(seconds);
    raceStartedAt_ = -1.0;
    dialogSeenAt_ = -1.0;
    replayedThisRace_ = false;
    if (!out) return;
    *out << fmt::format("race {}: {} {} +{} coins after {:.1f}s; coins {}\n", finished_, mode,
                        userWon ? "won" : "lost", paid, seconds,
                        PlayerSaveStore::Save()->money + paid);
}

// Empty before the driver exists too, so an empty set alone does not prove that every button was
// clicked.
std::set<std::string> Autopilot::NeverClicked() const {
    return ui_ ? ui_->NeverClicked() : std::set<std::string>{};
}

// Gives one line of JSON. Without a save, the figures read from it are 0.
std::string Autopilot::Summary() const {
    const PlayerSave* save = PlayerSaveStore::Save();
    std::vector<double> sorted = raceSeconds_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Times 30, 32, 36 and 40 give 34, the mean of the middle two; an odd count takes the middle
    // one.
    const double median = n == 0  ? 0.0
                          : n % 2 ? sorted[n / 2]
                                  : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    std::string modes;
    // These names must match what ModeOf returns, or a mode's races drop out of by_mode. Modes not
    // played appear with zeros.
    for (const char* mode : {"team", "bet", "misc", "tournament"}) {
        auto it = byMode_.find(mode);
        const ModeTally tally = it == byMode_.end() ? ModeTally{} : it->second;
        modes += fmt::format("{}\"{}\":{{\"played\":{},\"won\":{}}}", modes.empty() ? "" : ",",
                             mode, tally.played, tally.won);
    }
    // Doubled braces print as single ones in fmt. ledger_coins is the Autopilot's own sum and
    // coins the save's, so a gap between them shows a payment that one side did not book.
    return fmt::format(
        "{{\"races\":{},\"won\":{},\"by_mode\":{{{}}},\"coins\":{},\"xp\":{},\"level\":{},"
        "\"cars_owned\":{},\"median_race_s\":{:.2f},\"errors\":{},\"ledger_coins\":{},"
        "\"adverts\":{},\"cars_bought\":{}}}",
        finished_, won_, modes, save ? save->money : 0, save ? save->xp : 0,
        save ? PlayerService::GetPlayerLevel() : 0, save ? save->ownedCars.size() : 0, median,
        errorCount ? errorCount() : 0, ledger_, errands_ ? errands_->advertsWatched() : 0,
        carsBought_ + (errands_ ? errands_->carsBought() : 0));
}

}  // namespace runmat
