// Placeholder: the frame-swapping animator is being built; for now it only remembers the name.
#include "game/crowd/StickmanMeshAnimator.h"

void StickmanMeshAnimator::SetAnimation(AnimationList name, int startIndex) {
    _currentState = name;
    _animationIndex = startIndex;
}

void StickmanMeshAnimator::Update() {}
