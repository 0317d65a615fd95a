#pragma once

#include <cstdint>
// Puts the game's scene into a fresh World for runmat: the race from the
// race harness on the real race scene (the shipped configuration's 12 cars,
// the default track on the belt, the engine loops, the camera on its
// targets, a RaceDirector and the belt speed label). Without a "config"
// resource it shows the race scene (or a lit belt) without cars, so the
// window is never empty. The render benchmark and the app tests use it too.

namespace eng {
class App;
class World;
}  // namespace eng

namespace runmat {

void SetUpScene(eng::World& world, eng::App& app, std::uint32_t seed);

}  // namespace runmat
