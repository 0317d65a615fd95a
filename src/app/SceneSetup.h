#pragma once
// Puts the game into a fresh World for runmat: every template, texture and
// sound, then the game scene, whose controller runs its start-up (the save,
// the services, the menu). Throws
// std::runtime_error with the reason when the game cannot start (a missing or
// broken "config"). The render benchmark and the app tests use it too.

#include <cstdint>

namespace eng {
class App;
class World;
}  // namespace eng

namespace runmat {

class Game;

Game* SetUpScene(eng::World& world, eng::App& app, std::uint32_t seed);

}  // namespace runmat
