#include "app/Autopilot.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/AdOverlay.h"
#include "game/controller/Game.h"
#include "game/rounds/CarBetRound.h"
#include "game/rounds/MiscObjectRound.h"
#include "game/setup/PreCarBetRace.h"
#include "game/setup/PreRaceState.h"
#include "game/states/RaceStateBase.h"
#include "game/ui/GameUI.h"
#include "messages/save/PlayerSave.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "player/TournamentService.h"
#include "race/objects/Car.h"
#include "screens/mainui/MenuPanel.h"
#include "screens/race/RaceEndDialog.h"
#include "screens/race/RacePanel.h"
#include "screens/settings/UsernamePopup.h"

namespace runmat {

namespace {

constexpr double kThinkSeconds = 0.5;
constexpr double kSettleSeconds = 2.0;
constexpr double kReadResultSeconds = 1.0;
constexpr int kBetPicks = 3;
// Longer than a load and a whole advert.
constexpr double kAdvertPatienceSeconds = 40.0;

void BackToMenu(Game& game) {
    game.CancelRound();
    game.SetGameState(GameState::Menu);
}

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

double Autopilot::Now() const {
    return world().time().time;
}

Autopilot::Want Autopilot::Desired() const {
    // A first launch plays a team race straight away, as the title card's play does.
    if (PlayerSaveStore::Save()->roundNumber == 0) return Want::Team;
    if (MenuPanel::TournamentRaceAvailable()) return Want::Tournament;
    return finished_ % betRaceEvery == betRaceEvery - 1 ? Want::Bet : Want::Team;
}

void Autopilot::Update() {
    Game* game = Game::instance;
    if (!game || !game->started() || done()) return;
    const PlayerSave* save = PlayerSaveStore::Save();
    if (!save) return;
    if (!ledgerStarted_) {
        ledgerStarted_ = true;
        ledger_ = save->money;
        lastDailyCoinsTime_ = save->lastDailyCoinsTime;
    }
    WatchDailyCoins();
    if (AnswerNamePopup()) return;
    if (WatchingAdvert()) return;
    const int state = static_cast<int>(game->GetGameState());
    if (state != lastState_) {
        lastState_ = state;
        stateSince_ = Now();
    }
    Act(*game);
}

void Autopilot::WatchDailyCoins() {
    const PlayerSave& save = *PlayerSaveStore::Save();
    if (save.lastDailyCoinsTime == lastDailyCoinsTime_) return;
    lastDailyCoinsTime_ = save.lastDailyCoinsTime;
    ledger_ += Game::instance->config.root->dailyCoinAmount;
}

// The advert stays up after its reward until the player closes it.
bool Autopilot::WatchingAdvert() {
    if (!advertPending_ && !advertOpen_) return false;
    auto* overlay = world().FindObjectOfType<eng::AdOverlay>();
    advertOpen_ = overlay != nullptr;
    if (!overlay) return false;
    if (overlay->rewardEarned()) overlay->Close();
    return true;
}

bool Autopilot::AnswerNamePopup() {
    // Only a first start asks, and it leaves the default name until answered.
    if (PlayerSaveStore::Save()->username.value_or("") != "Player") return false;
    auto* popup = world().FindObjectOfType<UsernamePopup>();
    if (!popup) return false;
    if (!popup->nameField) return false;
    popup->Confirm();
    return true;
}

void Autopilot::Act(Game& game) {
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
        default:
            InRace(game);
            break;
    }
}

void Autopilot::InMenu(Game& game) {
    // A request whose load failed shows nothing and calls nothing back: the
    // player gives up waiting and plays on.
    if (advertPending_ && Now() - advertAskedAt_ > kAdvertPatienceSeconds) advertPending_ = false;
    if (advertPending_ || !Waited(kThinkSeconds)) return;
    if (shopDue()) {
        lastShopRace_ = finished_;
        BuyCheapestCar();
    }
    if (advertDue()) {
        lastAdvertRace_ = finished_;
        if (AdsService::Ready()) {
            WatchAdvert();
            return;
        }
    }
    auto* menu = dynamic_cast<MenuPanel*>(game.mainUI->GetGameStateBehaviour(GameState::Menu));
    switch (Desired()) {
        case Want::Tournament:
            if (menu && menu->StartTournamentRace()) return;
            [[fallthrough]];
        case Want::Team:
            game.SetGameState(GameState::PreRace);
            return;
        case Want::Bet:
            game.SetGameState(GameState::PreCarBetRace);
            return;
    }
}

void Autopilot::InPreRace(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    const Want want = Desired();
    const bool tournament = game.nextTournamentRace.has_value();
    if ((want == Want::Tournament && !tournament) || (want == Want::Bet && !tournament) ||
        errandDue()) {
        BackToMenu(game);
        return;
    }
    game.GetGameStateBehaviour<PreRaceState>()->StartRace();
}

void Autopilot::InBet(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    if (Desired() != Want::Bet || errandDue()) {
        BackToMenu(game);
        return;
    }
    auto& round = static_cast<CarBetRound&>(*game.currentRound);
    std::vector<Car*> cars = round.currentCars;
    round.userCars.clear();
    while (static_cast<int>(round.userCars.size()) < kBetPicks && !cars.empty()) {
        const int pick = eng::Random::Range(0, static_cast<int>(cars.size()));
        round.userCars.push_back(cars[static_cast<std::size_t>(pick)]);
        cars.erase(cars.begin() + pick);
    }
    round.RegisterObjectsWithCamera();
    game.GetGameStateBehaviour<PreCarBetRace>()->StartRace();
}

void Autopilot::InMisc(Game& game) {
    if (!Waited(kSettleSeconds)) return;
    auto& round = static_cast<MiscObjectRound&>(*game.currentRound);
    if (round.currentObjects.empty()) return;
    const int pick = eng::Random::Range(0, static_cast<int>(round.currentObjects.size()));
    round.userObject = round.currentObjects[static_cast<std::size_t>(pick)];
    round.RegisterObjectsWithCamera();
    game.SetGameState(GameState::MiscRace);
}

void Autopilot::InRace(Game& game) {
    auto* state = dynamic_cast<RaceStateBase*>(game.GetStateComponent(game.GetGameState()));
    if (!state) return;
    if (state->racing() && raceStartedAt_ < 0.0) raceStartedAt_ = Now();
    auto* dialog = game.GetDialog<RaceEndDialog>(RaceEndDialog::Id);
    if (!dialog) return;
    if (dialogSeenAt_ < 0.0) dialogSeenAt_ = Now();
    if (Now() - dialogSeenAt_ < kReadResultSeconds) return;
    FinishRace(game, *state);
    dialog->Close();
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
    const double decided = dialogSeenAt_ - RacePanel::endDialogDelaySeconds;
    const double seconds = raceStartedAt_ >= 0.0 ? std::max(0.0, decided - raceStartedAt_) : 0.0;
    raceSeconds_.push_back(seconds);
    raceStartedAt_ = -1.0;
    dialogSeenAt_ = -1.0;
    if (!out) return;
    *out << fmt::format("race {}: {} {} +{} coins after {:.1f}s; coins {}\n", finished_, mode,
                        userWon ? "won" : "lost", paid, seconds,
                        PlayerSaveStore::Save()->money + paid);
}

void Autopilot::BuyCheapestCar() {
    const PlayerSave& save = *PlayerSaveStore::Save();
    const ConfigCarPreset* cheapest = nullptr;
    for (const auto& entry : Game::instance->config.carPresets) {
        const ConfigCarPreset& car = entry.value;
        if (PlayerService::PlayerHasCar(car) || car.cost > save.money || car.buyWithVideoAd)
            continue;
        if (car.unlockLevel > PlayerService::GetPlayerLevel()) continue;
        if (!cheapest || car.cost < cheapest->cost) cheapest = &car;
    }
    if (!cheapest || !PlayerService::PurchaseCar(*cheapest)) return;
    ledger_ -= cheapest->cost;
    ++carsBought_;
    // The new car takes a place in the team, as the car shop's swap does.
    PlayerService::TeamCars& team = PlayerService::GetTeamCarsList();
    if (team.empty()) return;
    team[static_cast<std::size_t>(carsBought_ - 1) % team.size()] = cheapest;
    PlayerService::UpdateTeamCarsList(team);
}

void Autopilot::WatchAdvert() {
    advertPending_ = true;
    advertAskedAt_ = Now();
    const std::int32_t amount = Game::instance->config.root->coinAmountVideoForCoins;
    AdsService::ShowVideoAd(
        [this, amount] {
            PlayerSave& save = *PlayerSaveStore::Save();
            save.money += amount;
            save.lastVideoForCoinsTimes.push_back(eng::Clock::UtcNowSeconds());
            PlayerSaveStore::UpdateSaveOnDisk();
            ledger_ += amount;
            ++advertsWatched_;
            advertPending_ = false;
        },
        [this] { advertPending_ = false; });
}

std::string Autopilot::Summary() const {
    const PlayerSave* save = PlayerSaveStore::Save();
    std::vector<double> sorted = raceSeconds_;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n == 0  ? 0.0
                          : n % 2 ? sorted[n / 2]
                                  : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    std::string modes;
    for (const char* mode : {"team", "bet", "misc", "tournament"}) {
        auto it = byMode_.find(mode);
        const ModeTally tally = it == byMode_.end() ? ModeTally{} : it->second;
        modes += fmt::format("{}\"{}\":{{\"played\":{},\"won\":{}}}", modes.empty() ? "" : ",",
                             mode, tally.played, tally.won);
    }
    return fmt::format(
        "{{\"races\":{},\"won\":{},\"by_mode\":{{{}}},\"coins\":{},\"xp\":{},\"level\":{},"
        "\"cars_owned\":{},\"median_race_s\":{:.2f},\"errors\":{},\"ledger_coins\":{},"
        "\"adverts\":{},\"cars_bought\":{}}}",
        finished_, won_, modes, save ? save->money : 0, save ? save->xp : 0,
        save ? PlayerService::GetPlayerLevel() : 0, save ? save->ownedCars.size() : 0, median,
        errorCount ? errorCount() : 0, ledger_, advertsWatched_, carsBought_);
}

}  // namespace runmat
