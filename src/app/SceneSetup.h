#pragma once

#include <cstdint>
// Puts the game's scene into a fresh World for runmat: registers the content
// (templates, textures, sounds) and instantiates the race scene. Until the
// race scene is registered it shows a lit belt under a camera, so the window
// is never empty.

namespace eng {
class App;
class World;
}  // namespace eng

namespace runmat {

void SetUpScene(eng::World& world, eng::App& app, std::uint32_t seed);

}  // namespace runmat
