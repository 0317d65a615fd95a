#pragma once
// Triangle geometry in CPU memory: positions, normals, texture coordinates,
// vertex colours and a triangle index list. Front faces wind clockwise seen
// from outside, so cross(b - a, c - a) points along the outward normal (the
// left-handed convention of the scene). Content code builds meshes (see
// MeshBuilder); the renderer uploads them and re-uploads when version()
// changes. Shared between filters through shared_ptr.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/MathTypes.h"
#include "engine/render/AssetId.h"

namespace eng {

class Mesh {
  public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Vertex streams. normals, uvs and colors are either empty or as long as
    // vertices; an empty colour stream draws white, empty uvs sample (0, 0).
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    // Three indices per triangle, each below vertices.size().
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return vertices.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }

    // Local-space box around the vertices; valid after RecalculateBounds
    // (MeshBuilder and Append do it).
    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Throws std::invalid_argument naming the first broken rule above.
    void Validate() const;

    // Appends another mesh transformed by `transform` (normals by its inverse
    // transpose) and tinted by `tint` (multiplied into its vertex colours).
    void Append(const Mesh& part, const Mat4& transform = Mat4(1.0f), Color tint = Color(1.0f));
    // Multiplies every vertex colour (filling the stream with white first).
    void Tint(Color tint);

    void Clear();
    // Call after editing the streams so the renderer re-uploads.
    void MarkChanged() { ++version_; }
    std::uint32_t version() const { return version_; }
    // Unique per object, never reused (GPU caches key on it, not on the address).
    std::uint64_t uid() const { return uid_.value; }

  private:
    std::string name_;
    Bounds bounds_;
    std::uint32_t version_ = 1;
    AssetId uid_;
};

}  // namespace eng
