/*
 * Builds closed bodies and planes from rows or rings of vertices, then joins them with triangles.
 * Vertices must be added before the triangles that use them, because AddTriangle reads their
 * positions to pick the winding and the grid code reads their normals to find the outward side.
 * Vertices are repeated where normals or texture coordinates must differ at one position, as on
 * cap rims and seams. Finish computes the bounds last, once the positions are complete.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace eng {

namespace {

// In each row of kFaces u x v is the inward direction: for +X, (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
// The index order therefore works out as v x u, which points outwards.
struct FaceAxes {
    Vec3 normal;
    Vec3 u;  // u x v follows the clockwise-outside rule with the index order below
    Vec3 v;
};

// The six faces of a box, each with tangents such that a grid walked along u
// then v and split as (i, i+u+v, i+u) faces outwards.
constexpr FaceAxes kFaces[6] = {
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

void AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    // Each call adds one entry to all four streams, keeping them equally long as Mesh::Validate
    // demands. The vertex count before the call is the new vertex's index.
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(Color(1.0f));
}

// A triangle whose winding is chosen so that it faces along `outward`.
void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    const Vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    // Swapping two corners reverses the cross product. A triangle with no area gives 0 and keeps
    // its given order.
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Grid of (cols+1) x (rows+1) vertices starting at `first`, split into
// triangles facing `outward` (judged per cell from its centre normal).
void AddGrid(Mesh& m, std::uint32_t first, int cols, int rows) {
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // With 2 columns the stride is 3, so row 1, column 1 starts at first + 4; its
            // neighbour along the row is + 1 and the one in the next row is + 3.
            const std::uint32_t i = first + r * stride + c;
            // The normals of two opposite corners are added without normalising, since AddTriangle
            // looks at the sign alone.
            const Vec3 outward = m.normals[i] + m.normals[i + 1 + stride];
            // Both triangles share the diagonal from i to i + stride + 1, so they cover the cell
            // without a gap.
            AddTriangle(m, i, i + stride + 1, i + 1, outward);
            AddTriangle(m, i, i + stride, i + stride + 1, outward);
        }
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    m->RecalculateBounds();
    return m;
}

// Coordinates across one side of a rounded box: the flat middle plus
// `segments` steps into each rounded edge.
std::vector<float> RoundedCoordinates(float half, float radius, int segments) {
    std::vector<float> out;
    for (int i = 0; i <= segments; ++i)
        out.push_back(-half + radius * i / segments);
    for (int i = 0; i <= segments; ++i) {
        const float x = half - radius + radius * i / segments;
        // When the radius takes up the whole half side, the second run starts where the first
        // ended. Half 1, radius 1 and 2 segments give -1, -0.5, 0, 0.5, 1, with the second 0 left
        // out.
        if (x > out.back() + 1e-6f) out.push_back(x);
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size) {
    return RoundedBox(size, 0.0f, 1);
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(Vec3 size, float radius, int segments) {
    auto m = std::make_shared<Mesh>(radius > 0.0f ? "RoundedBox" : "Box");
    const Vec3 half = glm::abs(size) * 0.5f;
    // Beyond half the smallest side the inner box would turn inside out. A 4 x 2 x 1 box asked for
    // radius 0.8 gets 0.5.
    radius = Mathf::Clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    segments = radius > 0.0f ? std::max(1, segments) : 1;
    // The box shrunk by the radius on all sides; the rounded surface is the set of points one
    // radius away from it.
    const Vec3 inner = half - Vec3(radius);
    for (const FaceAxes& f : kFaces) {
        // The axes are unit vectors along x, y or z, so the dot product just picks the matching
        // half side.
        const float hu = glm::dot(glm::abs(f.u), half);
        const float hv = glm::dot(glm::abs(f.v), half);
        const float hn = glm::dot(glm::abs(f.normal), half);
        const std::vector<float> us = RoundedCoordinates(hu, radius, segments);
        const std::vector<float> vs = RoundedCoordinates(hv, radius, segments);
        const auto first = static_cast<std::uint32_t>(m->vertices.size());
        for (float v : vs) {
            for (float u : us) {
                const Vec3 onCube = f.normal * hn + f.u * u + f.v * v;
                // Each point of the sharp box is pulled to the nearest point of the inner box,
                // then pushed out by the radius. With half 1 and radius 0.25, edge point (1, 1, 0)
                // has core (0.75, 0.75, 0), normal (0.71, 0.71, 0) and ends near (0.93, 0.93, 0).
                // Flat parts stay where they were, and faces meeting at an edge compute the same
                // points there.
                const Vec3 core = glm::clamp(onCube, -inner, inner);
                const Vec3 offset = onCube - core;
                const float length = glm::length(offset);
                // With radius 0 the core equals the point and the offset vanishes, so the face
                // normal is used and edges stay sharp.
                const Vec3 n = length > 1e-6f ? offset / length : f.normal;
                const Vec3 p = radius > 0.0f ? core + n * radius : onCube;
                // Measured on the sharp box, before rounding. A side of zero length divides by 1
                // instead.
                const Vec2 uv((u + hu) / (2.0f * hu > 0 ? 2.0f * hu : 1.0f),
                              (v + hv) / (2.0f * hv > 0 ? 2.0f * hv : 1.0f));
                AddVertex(*m, p, n, uv);
            }
        }
        // AddGrid counts cells, one fewer than the coordinates in each direction.
        AddGrid(*m, first, static_cast<int>(us.size()) - 1, static_cast<int>(vs.size()) - 1);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cylinder");
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // Runs one step past the last segment: the closing column repeats the first position but needs
    // u = 1 instead of 0.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / segments;
        const float a = t * 2.0f * Mathf::PI;
        const Vec3 n(std::cos(a), 0.0f, std::sin(a));
        AddVertex(*m, n * radius + Vec3(0, -h, 0), n, Vec2(t, 0.0f));
        AddVertex(*m, n * radius + Vec3(0, h, 0), n, Vec2(t, 1.0f));
    }
    for (int i = 0; i < segments; ++i) {
        // Columns are stored as bottom, top pairs, so b is the bottom, b + 1 the top, and b + 2
        // and b + 3 the next column.
        const auto b = static_cast<std::uint32_t>(i * 2);
        const Vec3 outward = m->normals[b] + m->normals[b + 2];
        AddTriangle(*m, b, b + 1, b + 3, outward);
        AddTriangle(*m, b, b + 3, b + 2, outward);
    }
    // The caps get their own rim vertices, because their normals point along Y while the side's
    // point outwards.
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 n(0.0f, sign, 0.0f);
        const auto centre = static_cast<std::uint32_t>(m->vertices.size());
        AddVertex(*m, n * h, n, Vec2(0.5f));
        for (int i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
            const Vec2 c(std::cos(a), std::sin(a));
            AddVertex(*m, Vec3(c.x * radius, sign * h, c.y * radius), n, c * 0.5f + 0.5f);
        }
        // A fan around the centre. The ring starts at centre + 1 and its repeated last vertex
        // closes the circle; AddTriangle turns the winding for the cap that needs it.
        for (int i = 0; i < segments; ++i)
            AddTriangle(*m, centre, centre + 1 + i, centre + 2 + i, n);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
    auto m = std::make_shared<Mesh>("Cone");
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    // The upward part of the side normal for an outward part of 1. Radius 1 and height 2 give 0.5,
    // so the normal is about 0.89 outwards and 0.45 up.
    const float slope = height != 0.0f ? radius / height : 0.0f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
        const float a1 = static_cast<float>(i + 1) / segments * 2.0f * Mathf::PI;
        const float am = (a0 + a1) * 0.5f;
        auto normalAt = [&](float a) {
            return glm::normalize(Vec3(std::cos(a), slope, std::sin(a)));
        };
        const auto b = static_cast<std::uint32_t>(m->vertices.size());
        const float t0 = static_cast<float>(i) / segments;
        const float t1 = static_cast<float>(i + 1) / segments;
        AddVertex(*m, Vec3(std::cos(a0) * radius, -h, std::sin(a0) * radius), normalAt(a0),
                  Vec2(t0, 0));
        AddVertex(*m, Vec3(std::cos(a1) * radius, -h, std::sin(a1) * radius), normalAt(a1),
                  Vec2(t1, 0));
        // The apex is repeated per segment, as one shared vertex could not hold a different normal
        // for each side; the middle angle is used.
        AddVertex(*m, Vec3(0, h, 0), normalAt(am), Vec2((t0 + t1) * 0.5f, 1));
        AddTriangle(*m, b, b + 1, b + 2, normalAt(am));
    }
    const Vec3 down(0, -1, 0);
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    AddVertex(*m, Vec3(0, -h, 0), down, Vec2(0.5f));
    for (int i = 0; i <= segments; ++i) {
        const float a = static_cast<float>(i) / segments * 2.0f * Mathf::PI;
        const Vec2 c(std::cos(a), std::sin(a));
        AddVertex(*m, Vec3(c.x * radius, -h, c.y * radius), down, c * 0.5f + 0.5f);
    }
    for (int i = 0; i < segments; ++i)
        AddTriangle(*m, centre, centre + 1 + i, centre + 2 + i, down);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int longitudeSegments,
                                          int latitudeSegments) {
    auto m = std::make_shared<Mesh>("Sphere");
    const int cols = std::max(3, longitudeSegments);
    const int rows = std::max(2, latitudeSegments);
    for (int r = 0; r <= rows; ++r) {
        const float v = static_cast<float>(r) / rows;
        // v = 0.25 gives -45 degrees, and v = 1 the north pole.
        const float polar = (v - 0.5f) * Mathf::PI;  // -90 at the south pole
        // Even the pole rows hold cols + 1 vertices at one position, so every column keeps its own
        // u there.
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols;
            const float a = u * 2.0f * Mathf::PI;
            const Vec3 n(std::cos(polar) * std::cos(a), std::sin(polar),
                         std::cos(polar) * std::sin(a));
            AddVertex(*m, n * radius, n, Vec2(u, v));
        }
    }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const std::uint32_t i = r * stride + c;
            // AddGrid's cell layout is repeated here because the pole rows need one triangle per
            // cell, not two. The default 24 x 16 sphere has 24 * 15 * 2 = 720 triangles.
            const Vec3 outward = m->normals[i] + m->normals[i + stride + 1];
            // Skip the degenerate halves of the pole rows.
            if (r != 0) AddTriangle(*m, i, i + stride + 1, i + 1, outward);
            if (r != rows - 1) AddTriangle(*m, i, i + stride, i + stride + 1, outward);
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int segmentsX, int segmentsZ) {
    auto m = std::make_shared<Mesh>("Plane");
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    const Vec3 up(0, 1, 0);
    for (int z = 0; z <= segmentsZ; ++z) {
        for (int x = 0; x <= segmentsX; ++x) {
            const Vec2 uv(static_cast<float>(x) / segmentsX, static_cast<float>(z) / segmentsZ);
            // Position and texture coordinate come from the same fraction: at width 10, u = 0.25
            // lies at x = -2.5.
            AddVertex(*m, Vec3((uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth), up, uv);
        }
    }
    AddGrid(*m, 0, segmentsX, segmentsZ);
    return Finish(m);
}

}  // namespace eng
