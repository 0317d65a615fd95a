#pragma once
// A set of misc objects for bonus races, as the scene defines it: its id
// (matched case-insensitively), weight, how many objects one race takes,
// the spawn columns they stand in and the object templates.

#include <string>
#include <vector>

namespace eng {
struct Template;
}

namespace runmat {

class CarSpawnColumn;

struct MiscObjectCollection {
    std::string id;
    float chance = 1.0f;
    int maxPerRace = 2;
    std::vector<CarSpawnColumn*> spawnColumns;
    std::vector<const eng::Template*> objects;  // each builds a RoundRunmatObject
};

}  // namespace runmat
