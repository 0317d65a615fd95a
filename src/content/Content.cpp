#include "content/Content.h"

#include "content/TrackTextures.h"

namespace runmat::content {

void RegisterAll(eng::World& world) {
    RegisterTrackTextures(world);
}

}  // namespace runmat::content
