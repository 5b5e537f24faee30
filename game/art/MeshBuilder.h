#pragma once
// Meshes built in code: a collector of smooth-shaded triangles and the round and boxy primitives
// the game's models are made of (the stickman, arrows, stage objects). Everything is built once
// per process and shared, so that instances of one model batch together.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/MathTypes.h"
#include "platform/render/Mesh.h"

// Collects smooth-shaded triangles in one or more sub-meshes. Each triangle is turned to face the
// way its vertex normals point, so primitives can be listed without minding the winding.
class MeshBuilder {
public:
    uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        positions_.push_back(position);
        normals_.push_back(glm::normalize(normal));
        uvs_.push_back(uv);
        return static_cast<uint32_t>(positions_.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 face =
            glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        if (glm::dot(face, face) < 1e-14f) return;  // no area, no direction
        if (glm::dot(face, normals_[a] + normals_[b] + normals_[c]) < 0.0f) std::swap(b, c);
        indices_[subMesh_].insert(indices_[subMesh_].end(), {a, b, c});
    }

    // Later triangles go to this sub-mesh.
    void UseSubMesh(int subMesh) {
        subMesh_ = static_cast<size_t>(std::max(0, subMesh));
        if (indices_.size() <= subMesh_) indices_.resize(subMesh_ + 1);
    }

    // Appends `other` carried by the rigid transform `frame`.
    void Append(const MeshBuilder& other, const Matrix4x4& frame) {
        const glm::mat3 turn(frame);
        const auto base = static_cast<uint32_t>(positions_.size());
        for (size_t i = 0; i < other.positions_.size(); ++i) {
            positions_.push_back(Vector3(frame * Vector4(other.positions_[i], 1.0f)));
            normals_.push_back(glm::normalize(turn * other.normals_[i]));
            uvs_.push_back(other.uvs_[i]);
        }
        if (indices_.size() < other.indices_.size()) indices_.resize(other.indices_.size());
        for (size_t s = 0; s < other.indices_.size(); ++s)
            for (uint32_t index : other.indices_[s])
                indices_[s].push_back(base + index);
    }

    float LowestY() const {
        float lowest = 0.0f;
        for (size_t i = 0; i < positions_.size(); ++i)
            lowest = i == 0 ? positions_[i].y : std::min(lowest, positions_[i].y);
        return lowest;
    }

    void Raise(float dy) {
        for (Vector3& p : positions_)
            p.y += dy;
    }

    std::shared_ptr<Mesh> Build(std::string name) const {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(positions_);
        mesh->SetNormals(normals_);
        mesh->SetUVs(uvs_);
        mesh->SetSubMeshCount(static_cast<int>(indices_.size()));
        for (size_t s = 0; s < indices_.size(); ++s)
            mesh->SetTriangles(indices_[s], static_cast<int>(s));
        return mesh;
    }

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<std::vector<uint32_t>> indices_{1};
    size_t subMesh_ = 0;
};

// One ring of a surface of revolution: its radius, its height along the axis and the direction
// of the surface there (radial, axial). A radius of 0 is a pole.
struct ProfilePoint {
    float radius;
    float height;
    Vector2 normal;
};

// A surface of revolution around the local y axis, carried into place by `frame`.
void AddLathe(MeshBuilder& out, const Matrix4x4& frame, std::span<const ProfilePoint> profile,
              int sides);

// A frame at `origin` whose y axis runs along `axis` (the roll around it does not show on a round
// part).
Matrix4x4 FrameAlong(const Vector3& origin, const Vector3& axis);

// A limb from `a` to `b`: a tube with round ends of radius `ra` at `a` and `rb` at `b`.
void AddCapsule(MeshBuilder& out, const Vector3& a, const Vector3& b, float ra, float rb,
                int sides);

// A ball around `centre`, its poles along `up`, with `rings` bands from pole to pole.
void AddBall(MeshBuilder& out, const Vector3& centre, const Vector3& up, float radius, int rings,
             int sides);

// A tube through `points` (all square to `side`, as a curve in one plane is), radius per point,
// with round ends.
void AddSweep(MeshBuilder& out, std::span<const Vector3> points, std::span<const float> radii,
              const Vector3& side, int sides);

// A box of `size` centred on `centre`, carried by `frame`: flat faces (four vertices each, normals
// square to the face), so its edges read sharp under toon light.
void AddBox(MeshBuilder& out, const Matrix4x4& frame, const Vector3& size,
            const Vector3& centre = Vector3(0.0f));

// An upright cylinder (along the frame's y) from y = 0 to `height`, flat-capped, its side smooth.
void AddCylinder(MeshBuilder& out, const Matrix4x4& frame, float radius, float height, int sides);
