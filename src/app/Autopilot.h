#pragma once
// Plays the headless game as a player would, through the screens: every
// action is a click on a named, visible, enabled and uncovered button (a
// button that stays unpressable fails the run). It answers the name popup,
// taps the title card, starts team races, bet races (betting on three
// cards) and tournament races (through the tournament screen and its car
// choice) from the menu, picks a card in bonus races, closes the race-end
// dialog (watching its replay every few races first), gives up a round once
// from each screen that can, and taps the pause sheet once. Every few races
// it visits the car shop (buying, swapping cars into the team) and the paint
// shop and watches the free-coins video (ShopErrands); the options and the
// chat once.
// It keeps its own ledger of the coins it expects, prints one line per race,
// the buttons it never pressed and a JSON summary.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "app/ShopErrands.h"
#include "app/UiDriver.h"
#include "engine/core/Behaviour.h"

namespace runmat {

class Game;
class CustomButton;
class RaceStateBase;

class Autopilot : public eng::Behaviour {
  public:
    static constexpr int buyCarEvery = 5;
    static constexpr int watchAdvertEvery = 7;
    static constexpr int betRaceEvery = 3;
    // Every few races it watches the race's replay before it presses OK.
    static constexpr int watchReplayEvery = 4;

    struct ModeTally {
        int played = 0;
        int won = 0;
    };

    int racesToPlay = 1;
    std::ostream* out = nullptr;
    // Errors logged so far (the summary reports them).
    std::function<int()> errorCount;

    // Every race played and the last one's round ended (its dialog closed).
    bool done() const;
    int finished() const { return finished_; }
    int won() const { return won_; }
    std::int64_t ledger() const { return ledger_; }
    const std::map<std::string, ModeTally>& byMode() const { return byMode_; }
    // The JSON summary line (without a newline).
    std::string Summary() const;
    // The buttons seen on screen that the run never pressed.
    std::set<std::string> NeverClicked() const;
    // Set when a button it had to press stayed unpressable.
    const std::string& failure() const { return failure_; }

    void Update() override;

  private:
    enum class Want { Team, Bet, Tournament };
    Want Desired() const;
    void Act(Game& game);
    void InMenu(Game& game);
    void InPreRace(Game& game);
    void InBet(Game& game);
    void InMisc(Game& game);
    void InRace(Game& game);
    bool AnswerNamePopup();
    void WatchDailyCoins();
    void FinishRace(Game& game, RaceStateBase& state);
    // Presses the button; while it cannot be pressed, tries again on later
    // frames and fails the run after a few seconds. True once pressed.
    bool Press(std::string_view name);
    bool Press(CustomButton& button);
    bool Pressed(const std::string& error);
    // Gives up the round from the screen showing now, once per screen.
    bool AbandonOnce(const std::string& screen);
    void PauseOnce();
    // Opens the car shop from the team set-up twice in a run and closes it.
    bool VisitCarShop(Game& game);
    double Now() const;
    bool Waited(double seconds) const { return Now() - stateSince_ >= seconds; }
    // An advert is to be watched before the next race (from the menu).
    bool advertDue() const { return finished_ - lastAdvertRace_ >= watchAdvertEvery; }
    bool shopDue() const { return finished_ - lastShopRace_ >= buyCarEvery; }
    // Something to do in the menu before the next race.
    bool errandDue() const { return advertDue() || shopDue(); }

    int finished_ = 0;
    int won_ = 0;
    std::int64_t ledger_ = 0;
    bool ledgerStarted_ = false;
    std::int64_t lastDailyCoinsTime_ = 0;
    std::map<std::string, ModeTally> byMode_;
    std::vector<double> raceSeconds_;
    int lastState_ = -1;
    double stateSince_ = 0.0;
    double raceStartedAt_ = -1.0;
    double dialogSeenAt_ = -1.0;
    int carsBought_ = 0;
    int lastShopRace_ = 0;
    int lastAdvertRace_ = 0;
    std::unique_ptr<UiDriver> ui_;
    std::unique_ptr<ShopErrands> errands_;
    bool visitedSideScreens_ = false;
    int menuShopVisits_ = 0;
    std::set<std::string> abandoned_;
    std::string blockedOn_;
    double blockedSince_ = 0.0;
    std::string failure_;
    bool pausedOnce_ = false;
    bool replayedThisRace_ = false;
    // The car shop opened from the team set-up: by its button, then by a card.
    int shopVisits_ = 0;
    int pickedThisRound_ = 0;
};

}  // namespace runmat
