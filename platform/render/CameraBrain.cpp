/*
 * Keeps the view of each enabled brain in step with the virtual cameras. UpdateCameraRig calls
 * ManualUpdate on the brains, and that picks a camera, starts or advances a blend, writes the
 * resulting view to the brain's transform and Camera, and raises the event last. Progress is kept
 * in runtime_ between frames: the output stored by one frame is where a blend begun in the next
 * one starts.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

// Accumulated frame times fall a hair short of the blend time; a blend that close is done.
constexpr float kBlendTolerance = 1e-5f;

// Null when no virtual camera is registered. With priorities 10, 20, 20 and activation orders 5,
// 3, 7 the third wins: on priority over the first, on order over the second.
VirtualCamera* ChooseLive() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : RenderWorld::virtualCameras()) {
        if (best == nullptr || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationOrder() > best->activationOrder()))
            best = v;
    }
    return best;
}

VirtualCamera::State Mix(const VirtualCamera::State& a, const VirtualCamera::State& b, float w) {
    VirtualCamera::State s;
    s.position = glm::mix(a.position, b.position, w);
    // Normalised again so that rounding in the slerp can't leave a rotation off unit length.
    s.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
    s.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * w;
    return s;
}

}  // namespace

float CameraBlendDefinition::Evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::EaseInOut:
            // At t = 0.25 this gives 0.0625 * 2.5 = 0.156, while EaseIn gives 0.0625 and EaseOut
            // 0.4375.
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return t;
}

void CameraBrain::SetDefaultBlend(const CameraBlendDefinition& blend) {
    defaultBlend_ = blend;
    // A time of 0 makes ManualUpdate switch at once. A blend already running is unaffected, as it
    // works on its own copy of the definition and duration.
    if (!std::isfinite(defaultBlend_.time) || defaultBlend_.time < 0.0f) defaultBlend_.time = 0.0f;
}

bool CameraBrain::IsLive(const VirtualCamera* camera) const {
    if (camera == nullptr) return false;
    const Runtime& rt = runtime_.value;
    return rt.live.Get() == camera || (rt.blending && rt.from.Get() == camera);
}

Camera* CameraBrain::outputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::ManualUpdate() {
    Runtime& rt = runtime_.value;
    const int frame = Time::frameCount();
    if (rt.lastFrame == frame) return;
    // Marked before the work, so a cameraActivated handler that calls back in here returns at
    // once.
    rt.lastFrame = frame;
    const float dt = ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime();

    VirtualCamera* previous = rt.live.Get();
    VirtualCamera* next = ChooseLive();
    const bool changed = next != nullptr && next != previous;
    if (changed) {
        // hasOutput stays true after the last camera goes away, so a camera that comes later
        // blends from the view that was kept.
        const bool blend = rt.hasOutput && defaultBlend_.style != CameraBlendStyle::Cut &&
                           defaultBlend_.time > 0.0f;
        if (blend) {
            // From what is on screen now: the old camera's view, or a blend's midway view.
            rt.from = previous != nullptr && previous->isActiveAndEnabled() && !rt.blending
                          ? previous
                          : nullptr;
            rt.fromState = rt.output;
            rt.blend = defaultBlend_;
            rt.duration = defaultBlend_.time;
            // Time is added only on frames without a change, so the first frame has weight 0. A
            // linear 0.5 s blend at 0.1 s a frame then runs 0, 0.2, 0.4 and so on.
            rt.elapsed = 0.0f;
            rt.blending = true;
        } else {
            rt.blending = false;
            rt.from = nullptr;
        }
        rt.live = next;
    } else if (next == nullptr) {
        // Nothing to show: keep the last view where it is.
        rt.live = nullptr;
        rt.blending = false;
        rt.from = nullptr;
    } else if (rt.blending) {
        rt.elapsed += dt;
    }

    if (VirtualCamera* live = rt.live.Get()) {
        live->UpdateState(dt);
        if (rt.blending) {
            if (VirtualCamera* source = rt.from.Get();
                source != nullptr && source->isActiveAndEnabled()) {
                source->UpdateState(dt);
                // Refreshed each frame while the source is enabled; if it is disabled midway, the
                // blend goes on from the last state stored here.
                rt.fromState = source->state();
            }
            // Ending the blend before the mix makes the last frame take the live state itself, not
            // a mix just short of it.
            if (rt.elapsed >= rt.duration - kBlendTolerance) {
                rt.blending = false;
                rt.from = nullptr;
            }
        }
        rt.output = rt.blending ? Mix(rt.fromState, live->state(),
                                      rt.blend.Evaluate(rt.elapsed / rt.duration))
                                : live->state();
        rt.hasOutput = true;
        transform()->SetPositionAndRotation(rt.output.position, rt.output.rotation);
        if (Camera* camera = outputCamera()) camera->SetFieldOfView(rt.output.fieldOfView);
    }

    if (changed) cameraActivated.Invoke(next, previous);
}

void CameraBrain::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
}

void CameraBrain::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}

namespace detail {

void UpdateCameraRig() {
    const auto brains = RenderWorld::brains();
    if (brains.empty()) return;
    // A brain's event may enable or disable others; walk a snapshot, by handle.
    std::vector<Ref<CameraBrain>> snapshot(brains.begin(), brains.end());
    for (const Ref<CameraBrain>& brain : snapshot) {
        // Skips brains that an earlier brain's event disabled; one enabled during the walk waits
        // for the next call.
        if (CameraBrain* b = brain.Get(); b != nullptr && b->isActiveAndEnabled())
            b->ManualUpdate();
    }
}

}  // namespace detail
