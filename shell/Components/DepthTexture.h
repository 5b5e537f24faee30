#pragma once
// Makes the camera on the same object render a depth texture (for effects that read the scene's
// depth) once it starts.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Camera;

class DepthTexture : public Component {
public:
    void Awake() override;
    void Start() override;

private:
    Ref<Camera> _camera;
};
