/*
 * Plays the shop, settings, chat and tournament screens by pressing their buttons, as a queue of
 * small actions that Step runs one at a time. An action returns true when it is done and false to
 * be tried again on a later Step, which is how the errands wait for dialogs and adverts. The Queue
 * methods lay out an errand's outline with Then; steps that depend on what a screen shows are
 * added with Next from inside a running action and go ahead of the rest of the queue. Actions run
 * long after they were queued, so they capture names and ids by value and look dialogs up afresh.
 */
#include "app/ShopErrands.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/AdOverlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/controller/Game.h"
#include "messages/config/ConfigCarPreset.h"
#include "messages/save/PlayerSave.h"
#include "player/PlayerSaveStore.h"
#include "player/PlayerService.h"
#include "screens/prerace/CarDisplayElement.h"
#include "screens/settings/FreeCoinsButton.h"
#include "screens/shop/CarSelectionPopup.h"
#include "screens/shop/CarShop.h"
#include "screens/shop/TrackDisplay.h"
#include "screens/shop/TrackShop.h"
#include "screens/tournament/TournamentDialog.h"
#include "uikit/buttons/CustomButton.h"

namespace runmat {

namespace {

// The least time between a finished step and the next attempt. A step that returns false is
// retried on the following Step without this pause.
constexpr double kStepSeconds = 0.35;
constexpr double kAdvertPatienceSeconds = 40.0;
constexpr double kChatSeconds = 3.0;

// Skips objects already marked for destruction, so a dialog that is closing does not count as
// open; null when there is no other.
template <class T>
T* Live(eng::World& world) {
    for (T* t : world.FindObjectsOfType<T>())
        if (!t->gameObject().destroyRequested()) return t;
    return nullptr;
}

// Counts as 0 while there is no save, so nothing with a price looks affordable then.
int Money() {
    const PlayerSave* save = PlayerSaveStore::Save();
    return save ? save->money : 0;
}

bool Owns(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Scrolls the card's list so that the card sits in the middle of its window;
// false when it is in view already.
bool ScrollIntoView(eng::Component& card) {
    auto* scroll = card.gameObject().GetComponentInParent<eng::ScrollRect>();
    if (!scroll || !scroll->content) return false;
    auto& view = static_cast<eng::RectTransform&>(scroll->transform());
    const auto window = view.GetWorldCorners();
    const auto box = static_cast<eng::RectTransform&>(card.transform()).GetWorldCorners();
    // Corner 0 is read as the bottom and corner 1 as the top; a card only partly inside the window
    // still needs scrolling.
    if (box[0].y >= window[0].y && box[1].y <= window[1].y) return false;
    const auto content = scroll->content->GetWorldCorners();
    const float viewHeight = window[1].y - window[0].y;
    const float range = (content[1].y - content[0].y) - viewHeight;
    // Content no taller than its window cannot scroll; this also keeps the division below from a
    // zero range.
    if (range <= 0.0f) return false;
    // How far the window's top must lie below the content's top to centre the card. With content
    // from 1000 down to 0, a window 400 high and a card from 300 to 400, it is 1000 - 350 - 200 =
    // 450 of a range of 600. The position is then 1 - 0.75 = 0.25, where 1 is the top; the clamp
    // serves cards near either end.
    const float fromTop = content[1].y - 0.5f * (box[0].y + box[1].y) - 0.5f * viewHeight;
    scroll->SetNormalizedPosition({0.0f, 1.0f - std::clamp(fromTop / range, 0.0f, 1.0f)});
    return true;
}

}  // namespace

void ShopErrands::Step(double now) {
    now_ = now;
    if (steps_.empty() || now - lastStepAt_ < kStepSeconds) return;
    // The action stays at the front until it returns true. One that calls Next must do so only on
    // a path that returns true, or each retry would add the same steps again.
    if (!steps_.front()()) return;
    steps_.pop_front();
    // Taking from the back and pushing to the front keeps the order: with a, b waiting here and c
    // in the queue, the queue becomes a, b, c.
    while (!next_.empty()) {
        steps_.push_front(std::move(next_.back()));
        next_.pop_back();
    }
    lastStepAt_ = now;
    // The next step's waiting time counts from here, the end of the step before it, not from its
    // own first attempt.
    stepStartedAt_ = now;
}

// Hands over the change gathered since the last call and starts again from zero, so no coin is
// reported twice.
int ShopErrands::TakeCoinChange() {
    return std::exchange(coinChange_, 0);
}

ShopErrands::Action ShopErrands::Press(std::string name) {
    return [this, name] { return press_(name); };
}

// Done once the advert (or its loading) is over, closing it after its reward.
ShopErrands::Action ShopErrands::WaitAdvert() {
    return [this] {
        // An open car selection means that the advert is over or that none was needed, so the
        // tournament can queue this wait in both cases.
        if (Live<CarSelectionPopup>(world_)) return true;
        if (auto* overlay = Live<eng::AdOverlay>(world_)) {
            // Closing takes effect for a later attempt: this one still returns false, and the wait
            // ends once no live overlay is found. The time limit below does not cut an open
            // overlay short.
            if (overlay->rewardEarned()) overlay->Close();
            return false;
        }
        // Without an overlay, the wait ends when the loading dialog is gone, but not within the
        // first second, when it may not be up yet. After 40 seconds it ends even if the dialog is
        // still there.
        return now_ - stepStartedAt_ > kAdvertPatienceSeconds ||
               (now_ - stepStartedAt_ > 1.0 &&
                !Game::instance->GetDialog<UIDialog>("LoadingDialog"));
    };
}

ShopErrands::Action ShopErrands::CountCoins() {
    return [this] {
        // A purchase adds a negative amount. coinsBefore_ must have been set in the step that
        // pressed the button, or the difference covers other changes too.
        coinChange_ += Money() - coinsBefore_;
        return true;
    };
}

// Returns false while the shop or its cards are not there, so the calling step is retried until
// they are. The team row is chosen by slot and ignores carId; the other list is searched by id.
bool ShopErrands::TapCard(bool teamRow, const std::string& carId) {
    CarShop* shop = Live<CarShop>(world_);
    if (!shop) return false;
    const auto& cards = teamRow ? shop->teamDisplayElements() : shop->sectionDisplayElements();
    if (cards.empty()) return false;
    CarDisplayElement* card = cards.front();
    if (teamRow) {
        // The slot number only grows and wraps around the row: with 3 cards, slot 4 is the card at
        // index 1.
        card = cards[static_cast<std::size_t>(teamSlot_) % cards.size()];
    } else {
        auto it = std::find_if(cards.begin(), cards.end(),
                               [&](CarDisplayElement* c) { return c->car()->id == carId; });
        if (it == cards.end()) return true;  // nothing to tap: go on
        card = *it;
        // Scrolling uses up this attempt; the tap comes on a later one, when the card is found in
        // view.
        if (ScrollIntoView(*card)) return false;
    }
    return !card->button || pressButton_(*card->button);
}

void ShopErrands::QueueCarShop() {
    Then(Press("CarsButton"));
    Then([this] {
        CarShop* shop = Live<CarShop>(world_);
        return shop && shop->ready();
    });
    // Visits take turns: buying a car, the options box, its info dialog, then a video car. The
    // kind is fixed when the visit is queued, whenever it runs.
    const int kind = shopVisits_++ % 4;
    // Put off until the shop is ready, because the options visit reads its cards and the purchase
    // depends on the money at that moment. A kind that finds nothing to do adds no steps, and the
    // close button comes next.
    Then([this, kind] {
        if (kind == 0) QueueBuyCar();
        if (kind == 1 || kind == 2) QueueOptionsVisit(kind == 2);
        if (kind == 3) QueueVideoCar();
        return true;
    });
    Then(Press("CarShopCloseButton"));
}

// The cheapest coin car the player can have now, bought and swapped in.
void ShopErrands::QueueBuyCar() {
    const ConfigCarPreset* cheapest = nullptr;
    for (const auto& entry : Game::instance->config.carPresets) {
        const ConfigCarPreset& car = entry.value;
        if (PlayerService::PlayerHasCar(car) || car.buyWithVideoAd || car.cost > Money()) continue;
        if (car.unlockLevel > PlayerService::GetPlayerLevel()) continue;
        // The strict comparison keeps the first of several cars at the same price.
        if (!cheapest || car.cost < cheapest->cost) cheapest = &car;
    }
    if (!cheapest) return;
    const std::string id = cheapest->id.value_or("");
    Next([this, id] { return TapCard(false, id); });
    Next([this] {
        coinsBefore_ = Money();
        return press_("CarBuyButton");
    });
    // A step of its own, so the coins are compared at least one pause after the buy button was
    // pressed.
    Next([this] {
        CountCoins()();
        ++carsBought_;
        return true;
    });
    // Picks the team card to give up; the tap on the new car in the next step then completes the
    // swap.
    Next([this] { return TapCard(true, ""); });
    Next([this, id] {
        ++teamSlot_;
        return TapCard(false, id);
    });
}

// An owned car outside the team, put in the team through the options box
// (or its info dialog's Select); the first time the box is closed once.
void ShopErrands::QueueOptionsVisit(bool throughInfo) {
    CarShop* shop = Live<CarShop>(world_);
    if (!shop) return;
    std::string id;
    // There is no break, so the last matching car in the list is the one used.
    for (CarDisplayElement* card : shop->sectionDisplayElements())
        if (card->isOwned() && !card->IsTeamElement()) id = card->car()->id.value_or("");
    if (id.empty()) return;
    if (!throughInfo) {
        Next([this, id] { return TapCard(false, id); });
        Next(Press("CarOptionsClose"));
    }
    Next([this, id] { return TapCard(false, id); });
    if (throughInfo) {
        Next(Press("CarInfoButton"));
        Next(Press("CarBuyButton"));
    } else {
        Next(Press("CarSelectButton"));
    }
    Next([this] {
        // Moves on first, so that successive swaps do not keep replacing the same team member.
        ++teamSlot_;
        return TapCard(true, "");
    });
}

// A video car: looked at and declined once, then unlocked by its advert.
void ShopErrands::QueueVideoCar() {
    std::string id;
    // The empty-id test keeps the first match, in the order of the configuration.
    for (const auto& entry : Game::instance->config.carPresets)
        if (entry.value.buyWithVideoAd && !PlayerService::PlayerHasCar(entry.value) && id.empty())
            id = entry.value.id.value_or("");
    if (id.empty()) return;
    Next([this, id] { return TapCard(false, id); });
    Next(Press("CarNoThanksButton"));
    Next([this, id] { return TapCard(false, id); });
    Next(Press("CarWatchAdButton"));
    Next(WaitAdvert());
}

void ShopErrands::QueuePaintShop() {
    Then(Press("TrackShopButton"));
    Then([this] {
        TrackShop* shop = Live<TrackShop>(world_);
        const PlayerSave* save = PlayerSaveStore::Save();
        if (!shop || !save) return false;
        const auto& tracks = Game::instance->config.root->tracks;
        int pick = -1;
        // Tile i is taken to show track i, so the search stops at the shorter of the two lists.
        for (std::size_t i = 0; i < tracks.size() && i < shop->tiles().size(); ++i) {
            const ConfigTrack& t = tracks[i];
            const bool owned = Owns(save->ownedTracks, t.name.value_or(""));
            if (!owned && !t.buyWithVideoAd && t.cost <= Money() &&
                (pick < 0 || t.cost < tracks[static_cast<std::size_t>(pick)].cost))
                pick = static_cast<int>(i);
        }
        if (pick < 0) {
            // Nothing to buy: wear another owned skin.
            for (std::size_t i = 0; i < tracks.size() && i < shop->tiles().size(); ++i)
                if (Owns(save->ownedTracks, tracks[i].name.value_or("")) &&
                    tracks[i].name != PlayerService::GetPlayersTrackName())
                    pick = static_cast<int>(i);
            // With no other skin to wear the step is simply done, and the shop gets closed.
            if (pick < 0) return true;
        }
        // Held as a Ref and tested before each press, since the presses run in later steps; an
        // empty one counts as done.
        eng::Ref<TrackDisplay> tile = shop->tiles()[static_cast<std::size_t>(pick)];
        auto press = [this, tile] { return !tile || pressButton_(*tile->button); };
        Next([this, press] {
            coinsBefore_ = Money();
            return press();
        });
        Next(CountCoins());
        // Ownership is read now, before the purchase: a new skin gets one press to buy it and,
        // once the coins are counted, another to wear it. A skin already owned needs only the
        // first.
        if (!tile->owned()) Next(press);
        return true;
    });
    Then(Press("TrackShopCloseButton"));
}

void ShopErrands::QueueSettings() {
    // Each toggle is pressed twice, so sound and music end as they began.
    for (const char* name : {"SettingsButton", "SoundOptionToggle", "SoundOptionToggle",
                             "MusicOptionToggle", "MusicOptionToggle", "SettingsCloseButton"})
        Then(Press(name));
}

void ShopErrands::QueueChat() {
    Then(Press("ChatButton"));
    Then([this] { return now_ - stepStartedAt_ > kChatSeconds; });
    Then(Press("ChatCloseButton"));
}

void ShopErrands::QueueFreeCoins() {
    FreeCoinsButton* button = Live<FreeCoinsButton>(world_);
    // Checked when the errand is queued, not in a step: a missing button would otherwise hold up
    // the queue, as its press would be retried.
    if (!button || !button->available()) return;
    Then([this] {
        coinsBefore_ = Money();
        return press_("FreeCoinsButton");
    });
    Then(WaitAdvert());
    Then([this] {
        CountCoins()();
        ++advertsWatched_;
        return true;
    });
}

void ShopErrands::QueueTournament() {
    Then(Press("TournamentButton"));
    // Only the first visit closes the dialog and opens it again; later ones go straight on.
    if (!tournamentClosedOnce_) {
        tournamentClosedOnce_ = true;
        Then(Press("TournamentCloseButton"));
        Then(Press("TournamentButton"));
    }
    Then([this] {
        TournamentDialog* dialog = Live<TournamentDialog>(world_);
        if (!dialog) return false;
        if (!dialog->canRace()) {
            Next(Press("TournamentCloseButton"));
            return true;
        }
        // Read before the start button is pressed, as starting may change the answer.
        const bool free = TournamentDialog::freeRace();
        Next(Press("TournamentStartButton"));
        Next(WaitAdvert());
        // Done once, and only on a free race, so that reopening the selection costs no second
        // advert.
        if (free && !popupClosedOnce_) {
            popupClosedOnce_ = true;
            Next(Press("CloseButton"));
            Next(Press("TournamentStartButton"));
        }
        Next([this] {
            CarSelectionPopup* popup = Live<CarSelectionPopup>(world_);
            if (!popup) return true;  // the advert was not watched: the dialog stays
            // Taps the first cards up to the selection limit, or all of them when there are fewer;
            // the confirm press is added last and so runs after these taps.
            for (int i = 0; i < popup->maxSelection && i < static_cast<int>(popup->cards().size());
                 ++i) {
                eng::Ref<CarDisplayElement> card = popup->cards()[static_cast<std::size_t>(i)];
                Next([this, card] { return !card || pressButton_(*card->button); });
            }
            Next(Press("ConfirmCarsButton"));
            return true;
        });
        return true;
    });
}

}  // namespace runmat
