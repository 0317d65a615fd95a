#pragma once
// Procedural meshes centred on the origin, with normals, texture coordinates
// (0..1 across each face or around each body) and white vertex colours.
// Content code calls these to build car bodies, wheels, belt objects and the
// belt; the results wind clockwise from outside like every Mesh. Segment
// counts below the minimum that makes a closed shape are raised to it.

#include <memory>

#include "engine/math/MathTypes.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshBuilder {
  public:
    // A box of the given size; 4 vertices per face so edges stay sharp.
    static std::shared_ptr<Mesh> Box(Vec3 size);
    // A box whose edges and corners are rounded with `radius` (clamped to half
    // the smallest side), `segments` steps per rounded quarter.
    static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments = 4);
    // Axis along Y, closed by two caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // Axis along Y, apex at +height/2, base cap at -height/2.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius, int longitudeSegments = 24,
                                        int latitudeSegments = 16);
    // In the XZ plane facing +Y; u runs along +X, v along +Z.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1,
                                       int segmentsZ = 1);
};

}  // namespace eng
