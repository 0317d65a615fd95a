#pragma once
// The tournament dialog's template: the bracket laid out level by level
// (four first-round races, two semi-finals, the final), the wait until the
// next race and the start and close buttons.

namespace eng {
class World;
}

namespace runmat::content {

void RegisterTournamentTemplates(eng::World& world);

}  // namespace runmat::content
