// Frame-swapping animation of one stickman.
//
// SetAnimation only picks the frame lists; the meshes change on the next frame step. A step
// happens when the accumulated time (scaled frame time times the animation's speed) reaches
// 0.03 s; the remainder is dropped, so a long frame never turns into a burst of steps. A name
// the animator has no frames for leaves the previous frames playing rather than an empty body.
#include "game/crowd/StickmanMeshAnimator.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "utils/SceneRefs.h"

namespace {

constexpr float kFrameTime = 0.03f;

bool ShowsBowByName(AnimationList name) {
    return name == AnimationList::IdleBow || name == AnimationList::RunningBow;
}

}  // namespace

void StickmanMeshAnimator::Awake() {
    CheckSceneRefs(*this, "StickmanMeshAnimator", {SCENE_REF(_meshFilter), SCENE_REF(_bowMesh)});
}

void StickmanMeshAnimator::SetAnimation(AnimationList name, int startIndex) {
    _currentState = name;

    // Body: the last entry of that name wins.
    const MeshAnimation* body = nullptr;
    for (const MeshAnimation& animation : _animations) {
        if (animation.Name == name) body = &animation;
    }
    if (body != nullptr) {
        _currentAnimationMeshes = body->Meshes;
        _currentSpeed = body->Speed;
    }

    // Bow: the first entry of that name.
    const MeshAnimation* bow = nullptr;
    for (const MeshAnimation& animation : _bowAnimations) {
        if (animation.Name == name) {
            bow = &animation;
            break;
        }
    }
    if (bow != nullptr) _bowAnimationMeshes = bow->Meshes;

    // Remembered, so that the frame step of the many stickmen without a bow does not look the
    // bow's object up every frame.
    _isBowShown = bow != nullptr || ShowsBowByName(name);
    _bowMesh->gameObject()->SetActive(_isBowShown);

    if (startIndex < 0) {
        Debug::LogWarning("StickmanMeshAnimator: negative start frame " +
                          std::to_string(startIndex) + ", starting from 0");
        startIndex = 0;
    }
    _animationIndex = startIndex;
}

void StickmanMeshAnimator::Update() {
    _animationTime += Time::deltaTime() * _currentSpeed;
    if (_animationTime < kFrameTime) return;
    _animationTime = 0.0f;

    const int frames = static_cast<int>(_currentAnimationMeshes.size());
    ++_animationIndex;
    // Also catches a start frame past the end of a shorter animation.
    if (_animationIndex >= frames || _animationIndex < 0) _animationIndex = 0;
    if (frames == 0) return;

    _meshFilter->SetSharedMesh(_currentAnimationMeshes[static_cast<size_t>(_animationIndex)]);

    if (_isBowShown && _bowMesh->gameObject()->activeSelf() &&
        _animationIndex < static_cast<int>(_bowAnimationMeshes.size())) {
        _bowMesh->SetSharedMesh(_bowAnimationMeshes[static_cast<size_t>(_animationIndex)]);
    }
}
