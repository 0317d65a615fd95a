/*
 * Checks the generated meshes by geometry rather than by vertex lists, so a builder may change its
 * layout as long as the shape stays right. Shapes() is a table of builders with the size and
 * volume each should give, and three tests walk it for size, enclosed volume and triangle
 * direction. The last two tests cover the plane's texture coordinates and out-of-range arguments.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace eng {
namespace {

// One row of the table. The mesh is built on demand, so each test gets a fresh one, and tolerance
// is relative to the expected volume.
struct Shape {
    std::string name;
    std::function<std::shared_ptr<Mesh>()> build;
    Vec3 size;     // expected bounds size
    float volume;  // expected enclosed volume (0: open surface)
    float tolerance;
};

// Signed volume by the divergence theorem: positive when every triangle
// faces outwards.
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.vertices[m.indices[i]];
        const Vec3 b = m.vertices[m.indices[i + 1]];
        const Vec3 c = m.vertices[m.indices[i + 2]];
        // Each triangle and the origin span a tetrahedron of signed volume a . (b x c) / 6. Over a
        // closed surface the parts outside the shape cancel, wherever the origin lies. The sum is
        // a double so that many small terms don't lose precision.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

float RoundedBoxVolume(Vec3 size, float r) {
    const float pi = 3.14159265f;
    // The box left when the radius is taken off each side. To it come six face slabs of thickness
    // r, twelve quarter cylinders that make one full cylinder per axis, and eight corners that
    // make one sphere. For {2, 1, 4} and r = 0.25 that is 2.625 + 3.875 + 1.080 + 0.065 = 7.645,
    // against 8 for the sharp box.
    const Vec3 in = size - Vec3(2 * r);
    return in.x * in.y * in.z + 2 * r * (in.x * in.y + in.y * in.z + in.x * in.z) +
           pi * r * r * (in.x + in.y + in.z) + 4.0f / 3.0f * pi * r * r * r;
}

std::vector<Shape> Shapes() {
    const float pi = 3.14159265f;
    // Flat facets lie inside the true curve, so round shapes come out slightly small: a circle of
    // 64 segments has about 99.8% of the full area. Their tolerances allow for that, and fewer
    // segments would need wider ones.
    return {
        {"box",
         [] {
             return MeshBuilder::Box({2, 1, 4});
         },
         {2, 1, 4},
         8.0f,
         1e-4f},
        {"rounded box",
         [] {
             return MeshBuilder::RoundedBox({2, 1, 4}, 0.25f, 6);
         },
         {2, 1, 4},
         RoundedBoxVolume({2, 1, 4}, 0.25f),
         0.01f},
        {"cylinder",
         [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 64); },
         {1, 2, 1},
         pi * 0.25f * 2.0f,
         0.01f},
        {"cone",
         [] { return MeshBuilder::Cone(1.0f, 3.0f, 64); },
         {2, 3, 2},
         pi * 3.0f / 3.0f,
         0.01f},
        {"sphere",
         [] { return MeshBuilder::Sphere(1.5f, 64, 32); },
         {3, 3, 3},
         4.0f / 3.0f * pi * 3.375f,
         0.02f},
        {"plane", [] { return MeshBuilder::Plane(3.0f, 5.0f, 4, 2); }, {3, 0, 5}, 0.0f, 1e-4f},
    };
}

TEST(MeshBuilder, BuildsValidShapesOfTheRequestedSize) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const auto mesh = shape.build();
        // An assertion, because the checks after it make no sense on an invalid mesh.
        ASSERT_NO_THROW(mesh->Validate());
        EXPECT_GT(mesh->triangleCount(), 0u);
        EXPECT_EQ(mesh->normals.size(), mesh->vertexCount());
        EXPECT_EQ(mesh->uvs.size(), mesh->vertexCount());
        EXPECT_EQ(mesh->colors.size(), mesh->vertexCount());
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(mesh->bounds().size()[axis], shape.size[axis], 1e-4f);
        // Shapes are centred on the origin, not standing on it.
        EXPECT_NEAR(glm::length(mesh->bounds().center()), 0.0f, 1e-4f);
    }
}

TEST(MeshBuilder, ClosedShapesEncloseTheirVolumeWithOutwardFaces) {
    for (const Shape& shape : Shapes()) {
        // The open plane encloses nothing, and its zero volume would be the divisor below.
        if (shape.volume == 0.0f) continue;
        SCOPED_TRACE(shape.name);
        const float v = SignedVolume(*shape.build());
        // A shape with its faces turned inwards would give a ratio near -1, so this checks the
        // winding as well as the size.
        EXPECT_NEAR(v / shape.volume, 1.0f, shape.tolerance);
    }
}

TEST(MeshBuilder, TrianglesFaceTheWayTheirNormalsPoint) {
    for (const Shape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        const auto m = shape.build();
        int wrong = 0;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const auto a = m->indices[i], b = m->indices[i + 1], c = m->indices[i + 2];
            const Vec3 n =
                glm::cross(m->vertices[b] - m->vertices[a], m->vertices[c] - m->vertices[a]);
            // A triangle without area has no direction to compare.
            if (glm::length(n) < 1e-9f) continue;
            // The sum stands in for the average, as only the sign of the dot product matters.
            // Using all three corners tolerates smooth normals that lean away from the flat face.
            const Vec3 average = m->normals[a] + m->normals[b] + m->normals[c];
            if (glm::dot(n, average) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        for (const Vec3& n : m->normals)
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

TEST(MeshBuilder, PlaneFacesUpWithTextureCoordinatesAlongXAndZ) {
    const auto plane = MeshBuilder::Plane(2.0f, 4.0f);
    ASSERT_EQ(plane->vertexCount(), 4u);
    for (std::size_t i = 0; i < plane->vertexCount(); ++i) {
        EXPECT_EQ(plane->normals[i], Vec3(0, 1, 0));
        // With width 2, x = -1 maps to u = 0 and x = 1 to u = 1; v does the same along z.
        EXPECT_FLOAT_EQ(plane->uvs[i].x, plane->vertices[i].x / 2.0f + 0.5f);
        EXPECT_FLOAT_EQ(plane->uvs[i].y, plane->vertices[i].z / 4.0f + 0.5f);
    }
}

TEST(MeshBuilder, RaisesTooFewSegmentsAndClampsAnOversizedRadius) {
    EXPECT_NO_THROW(MeshBuilder::Cylinder(1, 1, 0)->Validate());
    EXPECT_NO_THROW(MeshBuilder::Sphere(1, 1, 1)->Validate());
    const auto round = MeshBuilder::RoundedBox({1, 1, 1}, 5.0f, 8);
    EXPECT_NEAR(round->bounds().size().x, 1.0f, 1e-4f);
    // A radius of 5 is cut to half the side, 0.5, which turns the unit cube into a sphere of
    // volume 0.524.
    EXPECT_NEAR(SignedVolume(*round), 4.0f / 3.0f * 3.14159265f * 0.125f, 0.02f);
}

}  // namespace
}  // namespace eng
