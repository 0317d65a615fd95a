#pragma once
// The game's scene as a scene editor would have made it: the race scene, the
// game controller with its seven state components, the UI canvas with the
// main UI, its state panels and the dialog root, the music player and the
// race sound player. Registered as "Scenes/Game" together with the dialog
// and popup templates the game opens by path.

namespace eng {
class World;
}

namespace runmat {
class Game;
}

namespace runmat::content {

inline constexpr const char* kGameScenePath = "Scenes/Game";

void RegisterGameScene(eng::World& world);
// Instantiates "Scenes/Game" (registering every template first if needed);
// the game controller has run its start-up when this returns.
Game* BuildGameScene(eng::World& world);

}  // namespace runmat::content
