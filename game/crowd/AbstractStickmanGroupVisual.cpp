/*
 * Stores the brain and its ranged flag for derived visuals; without a brain the crowd counts as
 * not ranged.
 */
#include "game/crowd/AbstractStickmanGroupVisual.h"

#include "game/crowd/AbstractStickmansBrain.h"

void AbstractStickmanGroupVisual::SetUpGroup(AbstractStickmansBrain* brain) {
    _groupBrain = brain;
    _isRange = brain != nullptr && brain->_isRange;
}

void AbstractStickmanGroupVisual::SetGroupStickmanType(bool isRange) {
    _isRange = isRange;
}

void AbstractStickmanGroupVisual::RemoveSingleStickman(GameObject*) {}
