/*
 * Stores triangle geometry, checks what is put into it and builds a few ready-made shapes. The
 * setters compare new data with the vertices already held, so vertices go in first, then normals,
 * colours, uvs and triangles. SetVertices in turn drops what no longer matches, which keeps one
 * rule true between calls: a stored index points at an existing vertex. RecalculateNormals relies
 * on that rule and reads vertices by index without a check. A change to the vertices, the
 * per-vertex lists or the triangles ends in Touch(), which gives the mesh a new version stamp.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"

// ---------------------------------------------------------------------------------------------
// Mesh

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// An empty list fits whatever the vertex count, even 0. With 4 vertices, index 3 passes and index
// 4 fails.
bool Mesh::IndicesFit(const std::vector<uint32_t>& indices, size_t vertexCount) const {
    return std::all_of(indices.begin(), indices.end(),
                       [vertexCount](uint32_t i) { return i < vertexCount; });
}

// Lists that already have the new length are kept, not recomputed: moving 24 vertices to new
// places leaves the 24 old normals until SetNormals or RecalculateNormals replaces them.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    const size_t n = vertices.size();
    vertices_ = std::move(vertices);
    if (normals_.size() != n) normals_.clear();
    if (colors_.size() != n) colors_.clear();
    if (uv_.size() != n) uv_.clear();
    for (auto& sub : subMeshes_) {
        if (!IndicesFit(sub, n)) {
            Debug::LogError("Mesh '" + name_ + "': " + std::to_string(n) +
                            " vertices are fewer than the triangles use; triangles cleared");
            // One bad sub-mesh empties them all. The lists themselves stay, so the sub-mesh count
            // does not change, and with nothing left to check the outer loop can end.
            for (auto& s : subMeshes_)
                s.clear();
            break;
        }
    }
    // Replaces bounds given earlier through SetBounds, so a caller with bounds of its own sets
    // them after the vertices.
    RecalculateBounds();
    Touch();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    // An empty list is accepted and removes the normals. The length is checked before the move, so
    // a refusal leaves the old list and the version untouched.
    if (!normals.empty() && normals.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name_ + "': " + std::to_string(normals.size()) +
                        " normals for " + std::to_string(vertices_.size()) + " vertices; ignored");
        return false;
    }
    normals_ = std::move(normals);
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name_ + "': " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(vertices_.size()) + " vertices; ignored");
        return false;
    }
    colors_ = std::move(colors);
    Touch();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!uv.empty() && uv.size() != vertices_.size()) {
        Debug::LogError("Mesh '" + name_ + "': " + std::to_string(uv.size()) + " uvs for " +
                        std::to_string(vertices_.size()) + " vertices; ignored");
        return false;
    }
    uv_ = std::move(uv);
    Touch();
    return true;
}

void Mesh::SetSubMeshCount(int count) {
    // The clamp comes before the cast: a negative count cast to size_t would ask for a huge list.
    subMeshes_.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
    // Static because the method returns a reference, which needs an empty list that outlives the
    // call.
    static const std::vector<uint32_t> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return subMeshes_[static_cast<size_t>(subMesh)];
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    // The three checks run before the resize below, so refused data adds no sub-meshes. 7 indices
    // leave a remainder of 1 and are refused; 0 indices pass and empty the sub-mesh.
    if (subMesh < 0) {
        Debug::LogError("Mesh '" + name_ + "': negative sub-mesh index; triangles ignored");
        return false;
    }
    if (indices.size() % 3 != 0) {
        Debug::LogError("Mesh '" + name_ + "': " + std::to_string(indices.size()) +
                        " triangle indices are not whole triangles; ignored");
        return false;
    }
    if (!IndicesFit(indices, vertices_.size())) {
        Debug::LogError("Mesh '" + name_ + "': a triangle index is past the " +
                        std::to_string(vertices_.size()) + " vertices; ignored");
        return false;
    }
    // With one sub-mesh, setting sub-mesh 2 resizes the list to 3 and leaves sub-mesh 1 empty.
    if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes_[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
    return true;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (const auto& sub : subMeshes_)
        n += sub.size() / 3;
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Seeded with a real vertex rather than zero, so the bounds of a mesh lying away from the
    // origin do not stretch back to it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3(0.0f));
    for (const auto& sub : subMeshes_) {
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vector3& a = vertices_[sub[i]];
            const Vector3& b = vertices_[sub[i + 1]];
            const Vector3& c = vertices_[sub[i + 2]];
            // Not normalised: its length is twice the face's area, which weights the mean.
            const Vector3 face = glm::cross(b - a, c - a);
            // A vertex shared by several faces collects their sum and comes out smooth; vertices
            // duplicated along an edge are summed apart, which keeps that edge hard.
            sums[sub[i]] += face;
            sums[sub[i + 1]] += face;
            sums[sub[i + 2]] += face;
        }
    }
    for (Vector3& n : sums) {
        const float len = glm::length(n);
        // The length is near zero for a vertex without faces, for faces without area and for faces
        // that cancel out. Dividing by it would give infinities or NaN.
        n = len > 1e-12f ? n / len : Math::kUp;
    }
    normals_ = std::move(sums);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
    Touch();
}

// ---------------------------------------------------------------------------------------------
// Primitives

std::shared_ptr<Mesh> Mesh::CreateBox(const Vector3& size) {
    const Vector3 h = size * 0.5f;
    // Each face: its outward normal and two axes (right, up) as seen from outside, so that the
    // corners run clockwise from the front.
    struct Face {
        Vector3 normal, right, up;
    };
    const Face faces[6] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> indices;
    // Four vertices per face, 24 in all, because a box corner belongs to three faces with
    // different normals.
    for (const Face& f : faces) {
        const auto base = static_cast<uint32_t>(vertices.size());
        const Vector2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const Vector2& c : corners) {
            // With size (2, 1, 1), h is (1, 0.5, 0.5), and corner (-1, 1) of the -z face becomes
            // (-1, 1, -1) * h = (-1, 0.5, -0.5).
            vertices.push_back((f.normal + f.right * c.x + f.up * c.y) * h);
            normals.push_back(f.normal);
            uv.push_back(c * 0.5f + 0.5f);
        }
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(base + i);
    }
    auto mesh = std::make_shared<Mesh>("Box");
    // Vertices first: the setters after this one would refuse their lists on a mesh that has no
    // vertices yet.
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(const Vector2& size) {
    const Vector2 h = size * 0.5f;
    auto mesh = std::make_shared<Mesh>("Quad");
    mesh->SetVertices({{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3(0, 0, -1)));
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments) {
    // 16 segments give 16 slices and 8 stacks; 1 segment is raised to 3 slices and 2 stacks.
    const int slices = std::max(3, segments);
    const int stacks = std::max(2, slices / 2);
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    for (int s = 0; s <= stacks; ++s) {
        const float v = static_cast<float>(s) / static_cast<float>(stacks);
        const float polar = v * Math::kPi;  // 0 at the bottom pole
        // Runs to `slices` inclusive. The first and last columns share their positions but have u
        // 0 and 1; with a shared column the last slice would squeeze the whole texture in
        // backwards.
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float azimuth = u * 2.0f * Math::kPi;
            const Vector3 n(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                            std::sin(polar) * std::sin(azimuth));
            vertices.push_back(n * radius);
            normals.push_back(n);
            uv.emplace_back(u, v);
        }
    }
    std::vector<uint32_t> indices;
    const auto row = static_cast<uint32_t>(slices + 1);
    for (uint32_t s = 0; s < static_cast<uint32_t>(stacks); ++s) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(slices); ++i) {
            // a and d lie in the lower row, b and c in the one above. With 16 slices a row has 17
            // vertices, so s = 1, i = 2 gives a = 19, b = 36, c = 37, d = 20. At a pole one row
            // shrinks to a point, which leaves one triangle of the pair with practically no area.
            const uint32_t a = s * row + i, b = a + row, c = b + 1, d = a + 1;
            // Azimuth grows from +x towards +z, which is clockwise seen from outside.
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    auto mesh = std::make_shared<Mesh>("Sphere");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}
