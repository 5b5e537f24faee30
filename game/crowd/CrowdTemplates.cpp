// Placeholder: the crowd's templates are being built.
#include "game/crowd/CrowdTemplates.h"

namespace CrowdTemplates {

void RegisterCrowdTemplates() {}

AbstractStickmanGroupVisual* AddCrowdVisual(GameObject&, bool, bool) { return nullptr; }

}  // namespace CrowdTemplates
