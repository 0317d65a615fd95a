#pragma once
// The belt skins ("tracks"): one generated, seamlessly tiling texture per
// track of the shipped configuration, registered under "Tracks/<path>".
// Each is made on first load: read from the file the build baked
// (BakedImages), or drawn when there is none. The belt scrolls them along v,
// so every pattern repeats exactly over the texture in both directions.

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Texture;
class World;
}  // namespace eng

namespace runmat::content {

// The track paths (relative to "Tracks/") that have a skin.
const std::vector<std::string>& TrackSkinNames();
// Draws one skin; nullptr for a name without one.
std::shared_ptr<eng::Texture> DrawTrackSkin(const std::string& name, int size = 256);
void RegisterTrackTextures(eng::World& world);

}  // namespace runmat::content
