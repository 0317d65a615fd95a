/*
 * Builds the game scene and returns its Game; a missing controller and a recorded start-up error
 * both become a std::runtime_error, so the result is never null.
 */
#include "app/SceneSetup.h"

#include <stdexcept>

#include "content/GameScene.h"
#include "engine/core/World.h"
#include "game/controller/Game.h"

namespace runmat {

Game* SetUpScene(eng::World& world, eng::App& app, std::uint32_t seed) {
    (void)app;
    (void)seed;
    Game* game = content::BuildGameScene(world);
    if (!game) throw std::runtime_error("the game scene did not build");
    if (!game->startUpError().empty()) throw std::runtime_error(game->startUpError());
    return game;
}

}  // namespace runmat
