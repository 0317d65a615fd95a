#pragma once
// The misc objects of bonus races, registered under "Misc/<name>": each a
// RoundRunmatObject with a body, a collider of its shape and a visible child
// that spins while the belt runs. MiscCollections() groups them the way the
// race scene offers them.

#include <string>
#include <vector>

namespace eng {
class World;
}

namespace runmat::content {

struct MiscCollectionDesign {
    std::string id;
    float chance;
    int maxPerRace;
    std::vector<std::string> objectPaths;
};

const std::vector<MiscCollectionDesign>& MiscCollections();
void RegisterMiscTemplates(eng::World& world);

}  // namespace runmat::content
