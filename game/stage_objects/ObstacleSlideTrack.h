#pragma once
// The slot in the road under a sliding obstacle: when it starts it lies along the slide its
// obstacle's record describes, one block wider, and it hides when the obstacle does not slide.
#include "platform/core/Component.h"

class ObstacleController;

class ObstacleSlideTrack : public Component {
public:
    // Set by the template: the obstacle whose slide this shows, and the block's width.
    Ref<ObstacleController> _obstacle;
    float _blockWidth = 0.0f;

    void Awake() override;
    void Start() override;
};
