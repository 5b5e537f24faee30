#pragma once
// Spins its object about its own axes: eulerAngles degrees a second, times speed.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class Rotate : public Component {
public:
    float speed = 1.0f;
    Vector3 eulerAngles{0.0f, 0.0f, 0.0f};

    void Update() override;
};
