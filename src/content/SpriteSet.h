#pragma once
// The procedural UI sprite set, drawn by our own code into RGBA sprites and
// registered under "Sprites/": rounded panels and button shapes with 9-slice
// borders, and the tick, cross, lock, coin, video and arrow icons.

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Sprite;
class World;
}  // namespace eng

namespace runmat::content {

// Every sprite path the set registers.
const std::vector<std::string>& SpritePaths();
std::shared_ptr<eng::Sprite> LoadSprite(eng::World& world, const std::string& path);
void RegisterSpriteSet(eng::World& world);

}  // namespace runmat::content
