#include "game/level/SceneryMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Collects flat-shaded triangles, turning each one so that it faces the side it is told.
class FacetBuilder {
public:
    void Add(const Vector3& a, Vector3 b, Vector3 c, const Vector3& outward) {
        Vector3 normal = glm::cross(b - a, c - a);
        const float area = glm::length(normal);
        // Slivers (a sphere's poles repeat one corner with rounding noise) have no direction
        // worth trusting; measured against the longest edge, so the test holds at any size.
        const float longest =
            std::max({glm::dot(b - a, b - a), glm::dot(c - a, c - a), glm::dot(c - b, c - b)});
        if (area <= 1e-5f * longest) return;
        if (glm::dot(normal, outward) < 0.0f) {
            std::swap(b, c);
            normal = -normal;
        }
        normal /= area;
        for (const Vector3& corner : {a, b, c}) {
            indices_.push_back(static_cast<uint32_t>(vertices_.size()));
            vertices_.push_back(corner);
            normals_.push_back(normal);
        }
    }

    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(vertices_));
        mesh->SetNormals(std::move(normals_));
        mesh->SetTriangles(std::move(indices_));
        return mesh;
    }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<uint32_t> indices_;
};

// A number in [-1, 1] that depends only on the point and the seed, so that the copies of one
// corner that a sphere keeps at its seam and poles move together.
float Hash(const Vector3& point, uint32_t seed) {
    auto bits = [](float v) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 1000.0f)));
    };
    uint32_t h = seed * 0x9E3779B9u;
    for (uint32_t part : {bits(point.x), bits(point.y), bits(point.z)}) {
        h ^= part + 0x7F4A7C15u + (h << 6) + (h >> 2);
        h *= 0x85EBCA6Bu;
        h ^= h >> 13;
    }
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

std::shared_ptr<Mesh> SceneryMeshes::Frustum(float bottomRadius, float topRadius, float height,
                                             int sides) {
    sides = std::max(3, sides);
    FacetBuilder faces;
    const Vector3 bottomCentre(0.0f), topCentre(0.0f, height, 0.0f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = 2.0f * Math::kPi * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 2.0f * Math::kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vector3 r0(std::cos(a0), 0.0f, std::sin(a0)), r1(std::cos(a1), 0.0f, std::sin(a1));
        const Vector3 b0 = r0 * bottomRadius, b1 = r1 * bottomRadius;
        const Vector3 t0 = topCentre + r0 * topRadius, t1 = topCentre + r1 * topRadius;
        const Vector3 out = r0 + r1;
        faces.Add(b0, b1, t1, out);
        faces.Add(b0, t1, t0, out);  // of no area, and dropped, for a cone
        faces.Add(bottomCentre, b0, b1, -Math::kUp);
        faces.Add(topCentre, t0, t1, Math::kUp);  // likewise for a cone
    }
    return faces.Build("Frustum");
}

std::shared_ptr<Mesh> SceneryMeshes::Blob(float radius, int segments, float lumps, uint32_t seed) {
    const std::shared_ptr<Mesh> sphere = Mesh::CreateSphere(radius, segments);
    std::vector<Vector3> corners = sphere->vertices();
    for (Vector3& corner : corners)
        corner *= 1.0f + lumps * Hash(corner, seed);
    sphere->SetVertices(std::move(corners));  // the triangles still fit: the count is unchanged
    auto blob = Faceted(*sphere);
    blob->SetName("Blob");
    return blob;
}

std::shared_ptr<Mesh> SceneryMeshes::Faceted(const Mesh& mesh) {
    const std::vector<Vector3>& corners = mesh.vertices();
    const std::vector<uint32_t>& indices = mesh.triangles();
    FacetBuilder faces;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vector3 &a = corners[indices[t]], &b = corners[indices[t + 1]],
                      &c = corners[indices[t + 2]];
        // Keep the source's own winding: face the way its edges already say.
        faces.Add(a, b, c, glm::cross(b - a, c - a));
    }
    return faces.Build(mesh.name().c_str());
}
