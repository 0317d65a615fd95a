/*
 * Turns the watch times in the save into the button's state: a refresh drops expired times, counts
 * the rest and either enables the button or labels it with a wait in hours. A click shows an
 * advert, and its success callback records the time, pays the coins, writes the save and refreshes
 * again. An endless routine repeats the refresh, so the button follows the clock without being
 * clicked.
 */
#include "screens/settings/FreeCoinsButton.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/controller/Game.h"
#include "messages/save/PlayerSave.h"
#include "player/AdsService.h"
#include "player/PlayerSaveStore.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

void FreeCoinsButton::Start() {
    if (freeCoinsButton) {
        freeCoinsButton->onClick.RemoveAllListeners();
        freeCoinsButton->onClick.AddListener(this, [this] { TryGetFreeCoins(); });
    }
    UpdateFreeCoinsBtn();
    StartRoutine(RefreshLoop());
}

eng::Routine FreeCoinsButton::RefreshLoop() {
    for (;;) {
        co_await eng::Wait(refreshSeconds);
        UpdateFreeCoinsBtn();
    }
}

void FreeCoinsButton::UpdateFreeCoinsBtn() {
    PlayerSave* save = PlayerSaveStore::Save();
    if (!save || !Game::instance || !Game::instance->config.root) return;
    const RootConfig& root = *Game::instance->config.root;
    const std::int64_t window = static_cast<std::int64_t>(root.cooldownVideoForCoinsH) * 3600;
    const std::int64_t now = eng::Clock::UtcNowSeconds();
    std::int64_t smallestElapsed = std::numeric_limits<std::int64_t>::max();
    int active = 0;
    auto& times = save->lastVideoForCoinsTimes;
    // Going backwards means erase shifts only entries already visited. The test comes before the
    // decrement, so an empty list skips the loop and the index stays in range.
    for (auto i = times.size(); i-- > 0;) {
        const std::int64_t elapsed = now - times[i];
        if (elapsed >= window) {
            times.erase(times.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++active;
        if (elapsed < smallestElapsed) smallestElapsed = elapsed;
    }
    available_ = active < root.maxCooldownsVideoForCoins;
    if (!freeCoinsButton) return;
    freeCoinsButton->SetInteractable(available_);
    if (available_) {
        freeCoinsButton->SetLabelText(freeCoinsActive);
        return;
    }
    // Adding 3599 rounds up to whole hours: 3601 seconds give 2 and a single second gives 1.
    const std::int64_t hours = (window - smallestElapsed + 3599) / 3600;
    freeCoinsButton->SetLabelText(fmt::format("Get More Free Coins in:\n{}H", hours));
}

void FreeCoinsButton::TryGetFreeCoins() {
    // The video ends later, so the callback tests this Ref and calls Reward only while the button
    // still exists.
    eng::Ref<FreeCoinsButton> self(this);
    AdsService::ShowVideoAd(
        [self] {
            if (self) self->Reward();
        },
        [] { eng::Log::Info("Free coins btn video failed to finish."); });
}

void FreeCoinsButton::Reward() {
    PlayerSave* save = PlayerSaveStore::Save();
    if (!save || !Game::instance || !Game::instance->config.root) return;
    const int amount = Game::instance->config.root->coinAmountVideoForCoins;
    // The watch time and the money both change in memory before the one disk write, so they are
    // stored together.
    save->lastVideoForCoinsTimes.push_back(eng::Clock::UtcNowSeconds());
    save->money += amount;
    PlayerSaveStore::UpdateSaveOnDisk();
    Game::instance->UpdatePlayerMoney(amount);
    UpdateFreeCoinsBtn();
}

}  // namespace runmat
