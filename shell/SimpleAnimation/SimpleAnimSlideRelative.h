#pragma once
// A slide whose positions, with moveType Relative, are offsets from where the element stood
// when it was created (initialPos); with LocalPosition they are positions, as a plain slide's.
#include "shell/SimpleAnimation/SimpleAnimSlide.h"

namespace Kestrelway::SimpleAnimation {

class SimpleAnimSlideRelative : public SimpleAnimSlide {
public:
    enum class MoveType : uint8_t { LocalPosition = 0, Relative = 1 };

    Vector2 initialPos{0.0f, 0.0f};
    MoveType moveType = MoveType::LocalPosition;

    // Records initialPos as well, before the element is put in its hidden state.
    void Initialize() override;

protected:
    Vector2 Place(Vector2 position) const override;
};

}  // namespace Kestrelway::SimpleAnimation
