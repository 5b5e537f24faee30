/*
 * Looks up the camera on waking and changes its depth mode on start.
 */
#include "shell/Components/DepthTexture.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void DepthTexture::Awake() {
    _camera = GetComponent<Camera>();
    if (!_camera) {
        Debug::LogError("DepthTexture on \"" + gameObject()->name() +
                        "\": there is no camera on the object");
        // Start uses _camera unchecked, so it relies on this.
        SetEnabled(false);
    }
}

void DepthTexture::Start() {
    // Or-ed in to keep modes already set.
    _camera->SetDepthTextureMode(_camera->depthTextureMode() | DepthTextureMode::Depth);
}
