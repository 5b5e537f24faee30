#pragma once
// Procedural triangle meshes.
//
// A Mesh is an asset shared by many renderers (hold it by std::shared_ptr): the stickman's
// animation frames are meshes that thousands of renderers point at in turn. Per-vertex lists
// (normals, colours, uvs) are either empty or have one entry per vertex; triangles are index
// triples into the vertices, one list per sub-mesh, wound clockwise as seen from the front
// (the common engines' left-handed convention: cross(b - a, c - a) points out of the front face).
// Bad data (an index past the vertices, a list of the wrong length) is refused with an error and
// leaves the mesh as it was. Every change takes a new version() stamp, so a backend uploads a
// mesh again only when it changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/RenderWorld.h"

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Identity for batching: a copy of a mesh is another mesh.
    uint64_t id() const { return id_.value(); }
    // Changes with every edit of the geometry.
    uint64_t version() const { return version_; }

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Also recomputes the bounds. Lists of another length than the new vertices are dropped; if
    // a triangle points past the new vertices, an error is logged and the triangles are cleared
    // (set the vertices first, then the triangles, or Clear() before rebuilding).
    void SetVertices(std::vector<Vector3> vertices);
    const std::vector<Vector3>& normals() const { return normals_; }
    bool SetNormals(std::vector<Vector3> normals);
    const std::vector<Color>& colors() const { return colors_; }
    bool SetColors(std::vector<Color> colors);
    const std::vector<Vector2>& uv() const { return uv_; }
    bool SetUVs(std::vector<Vector2> uv);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Adds empty sub-meshes or drops the last ones; at least one remains.
    void SetSubMeshCount(int count);
    // The triangle indices of one sub-mesh (empty for an index out of range).
    const std::vector<uint32_t>& GetTriangles(int subMesh = 0) const;
    // Sub-mesh 0, as most meshes have just the one.
    const std::vector<uint32_t>& triangles() const { return GetTriangles(0); }
    // Refuses (false, error logged) a count that is not a multiple of 3 or an index past the
    // vertices. A sub-mesh past the end adds sub-meshes up to it.
    bool SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    // Triangles over all sub-meshes.
    int triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted mean of the faces that use it; a vertex
    // of no face gets up.
    void RecalculateNormals();
    // Removes all geometry; the name and the identity stay.
    void Clear();

    // Primitives centred on the origin, flat-shaded, with uvs 0..1 on every face.
    static std::shared_ptr<Mesh> CreateBox(const Vector3& size = Vector3(1.0f));
    // In the x-y plane, facing -z (towards a camera that looks along +z).
    static std::shared_ptr<Mesh> CreateQuad(const Vector2& size = Vector2(1.0f));
    // A UV sphere with `segments` slices around (at least 3) and half as many stacks (at least 2).
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 16);

private:
    void Touch() { version_ = detail::AssetId::Next(); }
    bool IndicesFit(const std::vector<uint32_t>& indices, size_t vertexCount) const;

    std::string name_;
    detail::AssetId id_;
    uint64_t version_ = detail::AssetId::Next();
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
};
