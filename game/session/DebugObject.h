#pragma once
// Marks an object as a developer's aid: when it starts, it deactivates its object unless the
// app runs as a development build (--dev, or a debug build).
#include "platform/core/Component.h"

class DebugObject : public Component {
public:
    void Start() override;
};
