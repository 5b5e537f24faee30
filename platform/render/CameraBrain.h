#pragma once
// The camera rig's brain: sits on the real camera and shows the live virtual camera, blending
// from the previous view whenever the live camera changes.
//
// Guarantees:
// - The live camera is the enabled virtual camera with the highest priority; among equals the
//   one activated last. It is chosen every frame, in the render phase after every LateUpdate, so
//   the view always shows where the targets ended up in that frame.
// - When the live camera changes, position, rotation and field of view blend from the view shown
//   until then to the new camera over the blend time, with the blend's curve: on the frame of the
//   change the view is still the old one, and exactly blend-time later it is exactly the new one.
//   If the old camera is still enabled it keeps moving during the blend; if it was deactivated
//   (the usual switch: the game deactivates one camera object and activates another) the blend
//   starts from where it was last shown. A change during a blend starts a new blend from the
//   view shown at that moment, so the view never jumps.
// - The very first camera, and a Cut blend, take over at once.
// - cameraActivated is raised once per change, with the incoming and the outgoing camera.
//
// Blends and damping run on game time by default: the game starts its camera moves while time
// runs, and a view that kept gliding while gameplay is frozen (time scale 0 under a popup)
// would drift away from the frozen scene. A brain on a camera that must move under a frozen game
// can ignore the time scale.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/VirtualCamera.h"

class Camera;

enum class CameraBlendStyle {
    Cut,        // no blend
    EaseInOut,  // slow at both ends (smoothstep)
    EaseIn,     // leaves slowly, arrives at speed
    EaseOut,    // leaves at speed, arrives slowly
    Linear,
};

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f;  // seconds

    // The weight of the incoming camera at `t`, the blend's fraction done (0 .. 1).
    float Evaluate(float t) const;
};

class CameraBrain : public Component {
public:
    const CameraBlendDefinition& defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const CameraBlendDefinition& blend);
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool ignore) { ignoreTimeScale_ = ignore; }

    // The live virtual camera, or null before there is one.
    VirtualCamera* activeVirtualCamera() const { return runtime_.value.live.Get(); }
    bool IsBlending() const { return runtime_.value.blending; }
    // Seconds into the current blend and its length (both 0 when not blending).
    float blendElapsed() const { return IsBlending() ? runtime_.value.elapsed : 0.0f; }
    float blendDuration() const { return IsBlending() ? runtime_.value.duration : 0.0f; }
    // Whether `camera` is shown now: the live camera, or the one a blend comes from.
    bool IsLive(const VirtualCamera* camera) const;
    // The camera this brain moves: the Camera on its object, or null.
    Camera* outputCamera() const;
    // The view shown last.
    const VirtualCamera::State& output() const { return runtime_.value.output; }

    // (incoming, outgoing); outgoing is null for the first camera.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    // Chooses the live camera and moves the output camera. The engine calls it every frame
    // before drawing; later calls in the same frame do nothing.
    void ManualUpdate();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;

    struct Runtime {
        Ref<VirtualCamera> live;
        Ref<VirtualCamera> from;  // a blend's source while it is still enabled; else fromState
        VirtualCamera::State fromState;
        VirtualCamera::State output;
        bool hasOutput = false;
        bool blending = false;
        float elapsed = 0.0f;
        float duration = 0.0f;
        CameraBlendDefinition blend;
        int lastFrame = -1;
    };

    CameraBlendDefinition defaultBlend_;
    bool ignoreTimeScale_ = false;
    detail::PerInstance<Runtime> runtime_;
    detail::ServiceSlot slot_;
};

namespace detail {
// Updates every enabled brain; the render world calls it at the start of the render phase.
void UpdateCameraRig();
}  // namespace detail
