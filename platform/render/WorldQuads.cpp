/*
 * Appends the world's texts and particles to a vertex list as seen by one camera, skipping layers
 * it does not see. Texts are laid out in font pixels, then carried into the world by a matrix that
 * anchors, scales and places them. Particles become either camera-facing quads or copies of a
 * mesh. Both depend on the camera's pose, so the work is repeated for each camera, and nothing is
 * sorted by distance here.
 */
#include "platform/render/WorldQuads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlyphSource.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/QuadGeometry.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextMesh.h"

void AppendWorldTexts(const Camera& camera, const GlyphSource& font, TextLayout& layout,
                      std::vector<QuadVertex>& out) {
    const Vector3 eye = camera.transform()->position();
    for (const TextMesh* text : RenderWorld::texts()) {
        if (text->text().empty() || !camera.SeesLayer(text->gameObject()->layer())) continue;
        // The layout is shared by all texts and overwritten here, so its quads must be used up
        // before the next turn of the loop.
        layout.Lay(font, text->text(), text->alignment(), text->lineSpacing());
        const float points = text->fontSize() > 0 ? static_cast<float>(text->fontSize()) : 10.0f;
        // A line comes out characterSize * points / 10 units high: size 0.5 at 20 points gives 1
        // unit, so with a line height of 40 pixels each pixel is 0.025 units.
        const float unitsPerPixel =
            text->characterSize() * points / 10.0f / std::max(font.lineHeight(), 1.0f);
        const Vector2 anchor = AnchorPoint(text->anchor(), layout.width(), layout.height());
        const Transform* t = text->transform();
        // Text reads correctly from the side its forward axis points away from. Seen from the
        // other side it is mirrored in x, so it still reads left to right.
        const bool fromBehind = glm::dot(t->forward(), eye - t->position()) > 0.0f;
        // Applied right to left: the anchor moves to the origin, then scaling and mirroring leave
        // it there, then the object's transform places it. Mirroring before the shift would move
        // the text off its anchor.
        const Matrix4x4 m =
            t->localToWorldMatrix() *
            glm::scale(Matrix4x4(1.0f),
                       Vector3(fromBehind ? -1.0f : 1.0f, 1.0f, 1.0f) * unitsPerPixel) *
            glm::translate(Matrix4x4(1.0f), Vector3(-anchor, 0.0f));
        PushGlyphs(out, layout.quads(), m, text->color());
    }
}

void AppendParticles(const Camera& camera, std::vector<QuadVertex>& out) {
    const Vector3 right = camera.transform()->right();
    const Vector3 up = camera.transform()->up();
    for (const ParticleSystem* system : RenderWorld::particleSystems()) {
        if (system->particleCount() == 0 || !camera.SeesLayer(system->gameObject()->layer()))
            continue;
        const Material* material = system->sharedMaterial().get();
        const Color tint = material != nullptr && material->HasColor(ShaderProperty::kColor)
                               ? material->color()
                               : Color::white();
        const Mesh* mesh = system->mesh().get();
        // Mesh mode without a mesh falls through to the camera-facing quads below.
        if (system->renderMode() == ParticleSystemRenderMode::Mesh && mesh != nullptr) {
            // The mesh keeps its own orientation (the system's, when it simulates in its local
            // space) and is drawn unlit: a decal such as a pool on the road lies flat.
            const Quaternion base =
                system->main().simulationSpace == ParticleSystemSimulationSpace::Local
                    ? system->transform()->rotation()
                    : Math::Identity();
            const SpriteRegion white = ProceduralTextures::Sprite("");
            // Every vertex samples the centre of the white sprite, so the particle's colour shows
            // unchanged.
            const float wu = (white.u0 + white.u1) * 0.5f, wv = (white.v0 + white.v1) * 0.5f;
            const float sprite = static_cast<float>(QuadMode::Sprite);
            const auto& vertices = mesh->vertices();
            const auto& triangles = mesh->GetTriangles(0);
            for (const ParticleSystem::Particle& p : system->particles()) {
                const Color c = p.color * tint;
                // The spin, in degrees, is applied first, so in local space it turns about the
                // system's own up axis.
                const Quaternion turn = base * Math::AngleAxis(p.rotation, Math::kUp);
                const Vector3 at = system->WorldPosition(p);
                // Vertices are written out per index, without sharing: a mesh of 12 triangles adds
                // 36 vertices for each particle.
                for (uint32_t index : triangles) {
                    const Vector3 v = at + turn * (vertices[index] * p.size);
                    out.push_back({v.x, v.y, v.z, wu, wv, c.r, c.g, c.b, c.a, sprite});
                }
            }
            continue;
        }
        const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        for (const ParticleSystem::Particle& p : system->particles()) {
            const Vector3 centre = system->WorldPosition(p);
            const float half = p.size * 0.5f;
            const float a = glm::radians(p.rotation);
            // The camera's right and up axes are turned together within the view plane: at 90
            // degrees r points along up and u along minus right. Both are half the particle's size
            // long.
            const Vector3 r = (right * std::cos(a) + up * std::sin(a)) * half;
            const Vector3 u = (up * std::cos(a) - right * std::sin(a)) * half;
            const Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u,
                                        centre + r - u};
            PushQuad(out, corners, uv, p.color * tint, QuadMode::Particle);
        }
    }
}
