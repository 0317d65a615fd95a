/*
 * Edits and checks the parallel vertex streams and index list of a mesh. Append merges another
 * mesh by validating it, padding this mesh's short streams, adding the transformed vertices, then
 * adding the part's indices shifted past the old vertices. Bounds are computed from the positions
 * on request, and version_ tells the renderer that an upload is out of date.
 */
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace eng {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex, not zero, keeps the origin out of the box when the mesh lies
    // away from it.
    Vec3 lo = vertices.front();
    Vec3 hi = vertices.front();
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Left unnormalised on purpose: its length is twice the triangle's area, so larger
        // triangles weigh more in the sum.
        const Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex with no triangle, or whose normals cancel out, gets straight up instead of a
        // division by zero.
        n = length > 0.0f ? n / length : Vec3(0.0f, 1.0f, 0.0f);
    }
    ++version_;
}

void Mesh::Validate() const {
    const std::size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n)
        throw std::invalid_argument("mesh '" + name_ + "': normals must match the vertex count");
    if (!uvs.empty() && uvs.size() != n)
        throw std::invalid_argument("mesh '" + name_ + "': uvs must match the vertex count");
    if (!colors.empty() && colors.size() != n)
        throw std::invalid_argument("mesh '" + name_ + "': colors must match the vertex count");
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh '" + name_ + "': indices must come in threes");
    for (std::uint32_t i : indices) {
        if (i >= n) throw std::invalid_argument("mesh '" + name_ + "': index out of range");
    }
}

void Mesh::Append(const Mesh& part, const Mat4& transform, Color tint) {
    part.Validate();
    // Taken before any vertex is added, since the part's index 0 must land on this position.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0), which is normalised below.
    const Mat3 normalMatrix = glm::transpose(glm::inverse(Mat3(transform)));
    const bool hadColors = !colors.empty() || base == 0;
    // Vertices that had no colours drew white, so they are filled with white before the part's
    // colours follow.
    if (!hadColors) colors.assign(base, Color(1.0f));
    if (normals.size() < base) normals.resize(base, Vec3(0.0f, 1.0f, 0.0f));
    if (uvs.size() < base) uvs.resize(base, Vec2(0.0f));
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        vertices.push_back(Vec3(transform * Vec4(part.vertices[i], 1.0f)));
        const Vec3 n = part.normals.empty() ? Vec3(0, 1, 0) : normalMatrix * part.normals[i];
        const float length = glm::length(n);
        normals.push_back(length > 0.0f ? n / length : Vec3(0, 1, 0));
        uvs.push_back(part.uvs.empty() ? Vec2(0.0f) : part.uvs[i]);
        colors.push_back((part.colors.empty() ? Color(1.0f) : part.colors[i]) * tint);
    }
    // A mirroring transform turns the winding inside out; swap to keep the
    // front faces outside.
    const bool mirrored = glm::determinant(Mat3(transform)) < 0.0f;
    // With base 10, triangle (0, 1, 2) becomes (10, 11, 12), or (10, 12, 11) when mirrored.
    for (std::size_t i = 0; i < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
    RecalculateBounds();
}

void Mesh::Tint(Color tint) {
    // A stream of the wrong length is replaced by white as a whole, not padded.
    if (colors.size() != vertices.size()) colors.assign(vertices.size(), Color(1.0f));
    for (Color& c : colors)
        c *= tint;
    ++version_;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    colors.clear();
    indices.clear();
    // The name and uid stay, so the raised version is what shows that the same mesh has changed.
    bounds_ = Bounds();
    ++version_;
}

}  // namespace eng
