#pragma once
// Low-poly meshes for the theme scenery, built from a few numbers. Every mesh comes flat-shaded
// (each face its own vertices and normal), which is what gives the scenery its faceted,
// hand-cut look under the toon shader, and is wound the engine's way: the cross product of a
// triangle's first two edges points out of the solid.
#include <cstdint>
#include <memory>

#include "platform/render/Mesh.h"

class SceneryMeshes {
public:
    // A truncated cone standing on the origin, its axis along +y: a cylinder when both radii are
    // equal, a cone when the top radius is 0. At least 3 sides; closed at both ends.
    static std::shared_ptr<Mesh> Frustum(float bottomRadius, float topRadius, float height,
                                         int sides);
    // A ball of few facets centred on the origin, its corners pushed in or out by up to `lumps`
    // times the radius. The same seed always gives the same shape, and the game's random
    // sequence is left alone.
    static std::shared_ptr<Mesh> Blob(float radius, int segments, float lumps, uint32_t seed);
    // A copy of sub-mesh 0 with every triangle on its own three vertices and the face's normal;
    // slivers of next to no area are dropped.
    static std::shared_ptr<Mesh> Faceted(const Mesh& mesh);
};
