#pragma once
// What the set-up and race screens share about their cards: making a card
// from its template under a parent, destroying a list of cards, the other
// team's name for a round, and the grid fix (one frame after cards were
// added, each grid is laid out again so the cards get their final size).

#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace eng {
class RectTransform;
class World;
}  // namespace eng

namespace runmat {

class DisplayElement;
class DynamicGridLayout;

class CardGrid {
  public:
    // A card of the template at `path` under `parent`; throws when the
    // template makes no DisplayElement of type T.
    template <class T>
    static T* Make(eng::World& world, const std::string& path, eng::RectTransform& parent) {
        return dynamic_cast<T*>(MakeCard(world, path, parent));
    }
    static void DestroyAll(eng::World& world, std::vector<DisplayElement*>& cards);
    template <class T>
    static void DestroyAll(eng::World& world, std::vector<T*>& cards) {
        std::vector<DisplayElement*> plain(cards.begin(), cards.end());
        DestroyAll(world, plain);
        cards.clear();
    }
    static eng::Routine FixGrids(std::vector<DynamicGridLayout*> grids);
    // The opponent's name: a tournament race's other team, a team race's
    // computer team, else "Computer".
    static std::string OtherTeamName();

  private:
    static DisplayElement* MakeCard(eng::World& world, const std::string& path,
                                    eng::RectTransform& parent);
};

}  // namespace runmat
