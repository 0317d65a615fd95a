#pragma once
// The autopilot's visits to the shops and side screens, played through
// their buttons one step at a time: the car shop (buying, the options box,
// the info dialog, a video car, swapping cars into the team), the paint shop
// (buying a skin and putting it on the belt), the options (each switch off
// and on again), the chat, the free-coins video and the tournament screen
// with its car choice. Coins the visits spend or earn are reported so the
// autopilot's ledger stays exact.

#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace runmat {

class CustomButton;

class ShopErrands {
  public:
    using PressByName = std::function<bool(std::string_view)>;
    using PressButton = std::function<bool(CustomButton&)>;

    ShopErrands(eng::World& world, PressByName press, PressButton pressButton)
        : world_(world), press_(std::move(press)), pressButton_(std::move(pressButton)) {}

    bool busy() const { return !steps_.empty(); }
    // Runs the current step when the last one is a moment old.
    void Step(double now);

    void QueueCarShop();
    void QueuePaintShop();
    void QueueSettings();
    void QueueChat();
    void QueueFreeCoins();
    // Opens the tournament screen and starts its race with the first cars.
    void QueueTournament();

    // Coins changed by the visits since the last call.
    int TakeCoinChange();
    int carsBought() const { return carsBought_; }
    int advertsWatched() const { return advertsWatched_; }

  private:
    // A step is done when it returns true; it may queue further steps first.
    using Action = std::function<bool()>;
    void Then(Action step) { steps_.push_back(std::move(step)); }
    void Next(Action step) { next_.push_back(std::move(step)); }
    Action Press(std::string name);
    Action WaitAdvert();
    Action CountCoins();
    bool TapCard(bool teamRow, const std::string& carId);
    void QueueBuyCar();
    void QueueOptionsVisit(bool throughInfo);
    void QueueVideoCar();

    eng::World& world_;
    PressByName press_;
    PressButton pressButton_;
    std::deque<Action> steps_;
    std::deque<Action> next_;
    double lastStepAt_ = -1.0;
    double stepStartedAt_ = 0.0;
    double now_ = 0.0;
    int coinsBefore_ = 0;
    int coinChange_ = 0;
    int shopVisits_ = 0;
    int teamSlot_ = 0;
    int carsBought_ = 0;
    int advertsWatched_ = 0;
    bool tournamentClosedOnce_ = false;
    bool popupClosedOnce_ = false;
};

}  // namespace runmat
