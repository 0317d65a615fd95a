#pragma once
// The dialog and popup templates the game opens by path: the race countdown,
// the race-end result, the advert loading dialog and the team-name popup.

namespace eng {
class World;
}

namespace runmat::content {

void RegisterScreenTemplates(eng::World& world);

}  // namespace runmat::content
