#pragma once
// Materials of the toon shader: a main colour lit by the sun, a highlight on the lit side and a
// shadow colour on the other. Models share one material per look so that they batch.
#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace Toon {

std::shared_ptr<Material> Make(const char* name, Color main, Color highlight, Color shadow);

// Highlight and shadow derived from `main`: a paler and a deeper shade of it.
std::shared_ptr<Material> Make(const char* name, Color main);

// See-through (drawn after the opaque geometry, blended by `main`'s alpha).
std::shared_ptr<Material> Translucent(const char* name, Color main);

}  // namespace Toon
