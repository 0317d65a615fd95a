#pragma once
// The game's UI canvas as the scene editor would have made it: the safe-area
// root, the top bar (coins with their cloud, level and experience), one panel
// per game state (menu with its title card, the set-up screens, the race
// screens), the dialog layer and the pause sheet. GameScene builds it once
// under the scene and hands it to the game controller.

namespace eng {
class Transform;
class World;
}  // namespace eng

namespace runmat {
class Game;
class MainUI;
}  // namespace runmat

namespace runmat::content {

MainUI* BuildMainUI(eng::World& w, eng::Transform* parent, Game& game);

}  // namespace runmat::content
