#pragma once
// The one material every road piece draws with. The theme sets its main texture once per level,
// and every piece, whenever it was cloned, shows the change. There is one per engine boot: a new
// boot builds its templates afresh and they take the new boot's material.
#include <memory>

#include "platform/render/Material.h"

// This boot's road material; a new unshared one when no engine runs.
std::shared_ptr<Material> RoadMaterial();
