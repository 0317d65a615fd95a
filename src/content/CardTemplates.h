#pragma once
// The card templates of the set-up and race screens (and the shops): a car
// card ("UI/CarCard") and an object card ("UI/ObjectCard"), each a rounded
// panel with a clipped live preview, tick, cross, player badge and the shop
// details; the floating name label ("UI/NameLabel"); and the card
// backgrounds by rarity, coloured from the configuration.

#include <memory>
#include <vector>

namespace eng {
class Sprite;
class World;
}  // namespace eng

namespace runmat {
struct GameConfig;
}

namespace runmat::content {

inline constexpr const char* kCarCardPath = "UI/CarCard";
inline constexpr const char* kObjectCardPath = "UI/ObjectCard";
inline constexpr const char* kNameLabelPath = "UI/NameLabel";

void RegisterCardTemplates(eng::World& world);
// One background per rarity, in the rarity's order, from "rarityColours"
// ("#RRGGBB"; a missing or broken entry falls back to the cream panel).
std::vector<std::shared_ptr<eng::Sprite>> RaritySprites(const GameConfig& config);

}  // namespace runmat::content
