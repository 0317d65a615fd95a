#pragma once
// What the race camera sees around the belt: a sky dome shaded from the
// horizon to the zenith, the floor of a factory hall far below the belt, the
// hall's pillars and crates, and the legs the belt stands on. Visuals only:
// nothing here has a collider, so falling cars still reach the catch floor
// under the belt. Built by the race scene under its root.

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace runmat::content {

void BuildRaceSurroundings(eng::World& world, eng::Transform* root);

}  // namespace runmat::content
