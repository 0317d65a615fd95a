#pragma once
// Templates of the shops: the paint (track) shop with its tiles, the car
// shop, the car purchase dialog and the car selection popup.

namespace eng {
class World;
}

namespace runmat::content {

inline constexpr const char* kTrackTilePath = "Shop/TrackTile";
inline constexpr const char* kCarGroupPath = "Shop/CarGroup";

void RegisterShopTemplates(eng::World& world);

}  // namespace runmat::content
