#pragma once
// The procedural UI sprite set, drawn by our own code into RGBA sprites and
// registered under "Sprites/": rounded panels and button shapes with 9-slice
// borders, a soft panel shadow, and the tick, cross, lock, star, coin, video
// and arrow icons. Each is made on first load: read from the file the build
// baked (BakedImages), or drawn when there is none.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace eng {
class Sprite;
class World;
}  // namespace eng

namespace runmat::content {

// Every sprite path the set registers.
const std::vector<std::string>& SpritePaths();
std::shared_ptr<eng::Sprite> LoadSprite(eng::World& world, const std::string& path);
// Draws one sprite of the set; nullptr for a path not in it.
std::shared_ptr<eng::Sprite> DrawSprite(const std::string& path);
void RegisterSpriteSet(eng::World& world);
// A rounded 9-slice panel of one face colour over a darker rim (card
// backgrounds by rarity), drawn when it is first shown.
std::shared_ptr<eng::Sprite> PanelSprite(const std::string& name, eng::Color face);

}  // namespace runmat::content
