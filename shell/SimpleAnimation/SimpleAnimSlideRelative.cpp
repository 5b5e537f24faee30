/*
 * Adds an origin to the plain slide by overriding Place.
 */
#include "shell/SimpleAnimation/SimpleAnimSlideRelative.h"

namespace Kestrelway::SimpleAnimation {

void SimpleAnimSlideRelative::Initialize() {
    if (initialized) return;
    SimpleAnimSlide::Initialize();
    // Needs the rectangle that the base class has just looked up; without it CurrentPosition would
    // read the local position.
    initialPos = CurrentPosition();
}

Vector2 SimpleAnimSlideRelative::Place(Vector2 position) const {
    // From initialPos (100, 50), an offset of (0, -200) gives (100, -150).
    return moveType == MoveType::Relative ? initialPos + position : position;
}

}  // namespace Kestrelway::SimpleAnimation
