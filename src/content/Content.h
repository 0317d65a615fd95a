#pragma once
// The single entry point that registers every template, texture, sprite and
// sound of the game into a World's resources. runmat and end-to-end tests
// call it once, before the scene is instantiated.

namespace eng {
class World;
}

namespace runmat::content {

void RegisterAll(eng::World& world);

}  // namespace runmat::content
