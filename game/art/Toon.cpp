/*
 * Builds toon materials from a main colour, deriving the highlight and shadow where none are
 * given, and puts a mesh and its materials on an object through a MeshFilter and a MeshRenderer.
 */
#include "game/art/Toon.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

Color Towards(Color from, Color to, float amount) {
    return Color(from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                 from.b + (to.b - from.b) * amount, from.a);
}

}  // namespace

namespace Toon {

std::shared_ptr<Material> Make(const char* name, Color main, Color highlight, Color shadow) {
    // Each call makes a new material, even for a name used before, so models share one by keeping
    // and passing round the same pointer.
    auto material = std::make_shared<Material>(std::string(Material::kDefaultShader), name);
    material->SetColor("_Color", main);
    material->SetColor("_HColor", highlight);
    material->SetColor("_SColor", shadow);
    return material;
}

std::shared_ptr<Material> Make(const char* name, Color main) {
    // A channel of 0.6 gives 0.6 + 0.4 * 0.45 = 0.78 in the highlight and 0.3 in the shadow.
    return Make(name, main, Towards(main, Color(1.0f, 1.0f, 1.0f, main.a), 0.45f),
                Towards(main, Color(0.0f, 0.0f, 0.0f, main.a), 0.5f));
}

std::shared_ptr<Material> Translucent(const char* name, Color main) {
    std::shared_ptr<Material> material = Make(name, main);
    material->SetRenderQueue(Material::kTransparentQueue);
    return material;
}

void Dress(GameObject& go, std::shared_ptr<Mesh> mesh,
           std::vector<std::shared_ptr<Material>> materials) {
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
}

}  // namespace Toon
