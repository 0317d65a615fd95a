/*
 * Creates and destroys cards, lays their grids out again and works out the opponent's name from
 * the game's state. It keeps no state itself: the calling screens hold the card lists.
 */
#include "screens/prerace/CardGrid.h"

#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/controller/Game.h"
#include "game/rounds/CarRound.h"
#include "screens/prerace/DisplayElement.h"
#include "uikit/layout/DynamicGridLayout.h"

namespace runmat {

DisplayElement* CardGrid::MakeCard(eng::World& world, const std::string& path,
                                   eng::RectTransform& parent) {
    eng::SceneObject* card = world.Instantiate(path, &parent);
    auto* element = card ? card->GetComponent<DisplayElement>() : nullptr;
    // Covers both a template that yields no object and an object without a DisplayElement, so the
    // returned pointer is not null.
    if (!element) throw std::logic_error("the card template " + path + " makes no card");
    return element;
}

void CardGrid::DestroyAll(eng::World& world, std::vector<DisplayElement*>& cards) {
    for (DisplayElement* card : cards)
        if (card) world.Destroy(&card->gameObject());
    cards.clear();
}

// The list is taken by value because the routine goes on after its caller has returned, when a
// reference could dangle.
eng::Routine CardGrid::FixGrids(std::vector<DynamicGridLayout*> grids) {
    co_await eng::NextFrame();
    for (DynamicGridLayout* grid : grids) {
        if (!grid) continue;
        eng::LayoutRebuilder::ForceRebuildLayoutImmediate(
            static_cast<eng::RectTransform&>(grid->transform()));
        grid->UpdateGrid();
    }
}

std::string CardGrid::OtherTeamName() {
    const Game& game = *Game::instance;
    // A pending tournament race takes precedence over the current round. If TeamAIsPlayer is true
    // the answer is TeamB, or "Computer" when that name is unset.
    if (game.nextTournamentRace) {
        const TournamentRaceInfo& race = *game.nextTournamentRace;
        return (race.TeamAIsPlayer ? race.TeamB : race.TeamA).value_or("Computer");
    }
    if (const auto* round = dynamic_cast<const CarRound*>(game.currentRound.get()))
        return round->otherTeamName;
    return "Computer";
}

}  // namespace runmat
