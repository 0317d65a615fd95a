#pragma once
// Plays the headless game as a player would, at the level of the game's
// states: answers the name popup, starts team races, bet races (betting on
// three cars) and tournament races from the menu, picks an object in bonus
// races, closes the race-end dialog, buys the cheapest affordable car and
// watches an advert for coins every few races. It keeps its own ledger of
// the coins it expects and prints one line per race and a JSON summary.

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace runmat {

class Game;
class RaceStateBase;

class Autopilot : public eng::Behaviour {
  public:
    static constexpr int buyCarEvery = 5;
    static constexpr int watchAdvertEvery = 7;
    static constexpr int betRaceEvery = 3;

    struct ModeTally {
        int played = 0;
        int won = 0;
    };

    int racesToPlay = 1;
    std::ostream* out = nullptr;
    // Errors logged so far (the summary reports them).
    std::function<int()> errorCount;

    bool done() const { return finished_ >= racesToPlay; }
    int finished() const { return finished_; }
    int won() const { return won_; }
    std::int64_t ledger() const { return ledger_; }
    const std::map<std::string, ModeTally>& byMode() const { return byMode_; }
    // The JSON summary line (without a newline).
    std::string Summary() const;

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
    bool WatchingAdvert();
    void BuyCheapestCar();
    void WatchAdvert();
    void WatchDailyCoins();
    void FinishRace(Game& game, RaceStateBase& state);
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
    bool advertPending_ = false;
    bool advertOpen_ = false;
    double advertAskedAt_ = 0.0;
    int advertsWatched_ = 0;
    int carsBought_ = 0;
    int lastShopRace_ = 0;
    int lastAdvertRace_ = 0;
};

}  // namespace runmat
