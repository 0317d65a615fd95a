#pragma once
// What the race camera sees around the belt: a sky dome shaded from the
// horizon to the zenith, the floor of a factory hall far below the belt, the
// hall's pillars and crates, and the legs the belt stands on. Only the hall
// floor is solid, below the catch trigger under the belt: a car that has left
// the race lands on it, and that first collision off the belt is its crash.
// Built by the race scene under its root.

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace runmat::content {

void BuildRaceSurroundings(eng::World& world, eng::Transform* root);

}  // namespace runmat::content
