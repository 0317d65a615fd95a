#pragma once
// The car templates, one per car preset's templatePath, registered under
// "Cars/<templatePath>". Each is built from boxes, cylinders and spheres: a
// body and cabin (two box colliders), four wheel colliders with visible
// wheels, a centre-of-mass marker, a rotation reference and an engine
// audio slot; shape, size, mass and colour differ per car.

#include <string>
#include <vector>

namespace eng {
class World;
}

namespace runmat::content {

inline constexpr int kCarLayer = 8;

// Every template path this file registers (without the "Cars/" prefix).
std::vector<std::string> CarTemplateNames();
void RegisterCarTemplates(eng::World& world);

}  // namespace runmat::content
