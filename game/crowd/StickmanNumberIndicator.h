#pragma once
// The floating member count above a crowd.
#include "platform/core/Component.h"
#include "platform/render/TextMesh.h"

class StickmanNumberIndicator : public Component {
public:
    Ref<TextMesh> _stickmanNumberText;

    void Awake() override;
    // Plain decimal digits, a minus sign for a negative count.
    void SetStickmanNumberText(int number);
};
