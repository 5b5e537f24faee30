#pragma once
// Materials of the toon shader: a main colour lit by the sun, a highlight on the lit side and a
// shadow colour on the other. Models share one material per look so that they batch; Dress puts
// a model's mesh and materials on its object.
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class GameObject;

namespace Toon {

std::shared_ptr<Material> Make(const char* name, Color main, Color highlight, Color shadow);

// Highlight and shadow derived from `main`: a paler and a deeper shade of it.
std::shared_ptr<Material> Make(const char* name, Color main);

// See-through (drawn after the opaque geometry, blended by `main`'s alpha).
std::shared_ptr<Material> Translucent(const char* name, Color main);

// Gives `go` a model: `mesh` and its materials, one a sub-mesh.
void Dress(GameObject& go, std::shared_ptr<Mesh> mesh,
           std::vector<std::shared_ptr<Material>> materials);

}  // namespace Toon
