#pragma once
// The fade curtain over every scene: it fades from transparent to opaque black (Show) and back
// (Hide) over the scene fade duration, on real time, and switches itself off once clear.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

class Image;

namespace Kestrelway::ScenesManager {

class SceneTransitionShield : public ::Component {
public:
    Ref<::Image> m_Image;  // looked up on this object at first use
    Color startColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color endColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool initialized = false;

    void Awake() override;
    void Show();
    void Hide();

private:
    void Init();
};

}  // namespace Kestrelway::ScenesManager
