#pragma once
// Animates a stickman by swapping whole meshes: every 0.03 s of scaled time (times the animation's
// speed) the body, and the bow when it shows, take the next prepared frame. A frame step costs one
// shared-pointer assignment per mesh, so thousands of stickmen animate for almost nothing.
#include <memory>
#include <vector>

#include "game/crowd/MeshAnimation.h"
#include "platform/core/Component.h"
#include "platform/render/MeshFilter.h"

class StickmanMeshAnimator : public Component {
public:
    AnimationList _currentState = AnimationList::Idle;
    Ref<MeshFilter> _bowMesh;     // the bow, on its own child object
    Ref<MeshFilter> _meshFilter;  // the body
    std::vector<MeshAnimation> _animations;
    std::vector<MeshAnimation> _bowAnimations;
    std::vector<std::shared_ptr<Mesh>> _currentAnimationMeshes;
    std::vector<std::shared_ptr<Mesh>> _bowAnimationMeshes;
    float _currentSpeed = 0.0f;
    int _animationIndex = 0;
    float _animationTime = 0.0f;

    void SetAnimation(AnimationList name, int startIndex);
    void Awake() override;
    void Update() override;

private:
    bool _isBowShown = false;  // what the last SetAnimation chose for the bow
};
