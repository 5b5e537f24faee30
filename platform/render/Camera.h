#pragma once
// A camera: where the view comes from, what it clears to, what it sees, and the conversions
// between world, viewport and screen points.
//
// Conventions of the common engines: camera space looks along +z with +x right and +y up; the
// viewport runs from (0, 0) at the bottom-left to (1, 1) at the top-right of the camera's rect;
// screen points are pixels from the bottom-left of the screen; the z of a viewport or screen point
// is the distance in front of the camera along its forward axis (negative behind it, where x and
// y come out mirrored, as they do in the common engines). The field of view is vertical, in
// degrees. The camera's scale is ignored. For a backend, worldToCameraMatrix() and
// projectionMatrix() follow the OpenGL conventions (view space looks down -z, clip depth -1..1).
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Screen.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/MathTypes.h"
#include "platform/render/RenderWorld.h"

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(const Vector3& from, const Vector3& towards);  // normalises `towards`
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Extra buffers a camera renders for post effects; flags, combined with |.
enum class DepthTextureMode : uint8_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}

// The six planes that bound a camera's view, facing inwards.
struct Frustum {
    glm::vec4 planes[6];
    // Whether any part of the box is inside (may say yes for a box just outside a corner, never
    // no for a visible one).
    bool Intersects(const Bounds& box) const;
};

class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first enabled camera (in the order they were enabled) whose object is tagged
    // "MainCamera"; null when there is none.
    static Camera* main();
    static int allCamerasCount();

    const Color& backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }

    // Vertical, in degrees; kept within 0.00001 .. 179.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float distance);  // at least 0.0001
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float distance);  // beyond the near plane
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    // Half the view's height in world units, for an orthographic camera.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size);

    // Cameras draw in order of depth, lower first.
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit n set: objects on layer n are drawn. -1: every layer.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    bool SeesLayer(int layer) const;
    DepthTextureMode depthTextureMode() const { return depthTextureMode_; }
    void SetDepthTextureMode(DepthTextureMode mode) { depthTextureMode_ = mode; }

    // The part of the screen the camera draws to, as fractions (0, 0, 1, 1: all of it).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& viewport) { rect_ = viewport; }
    // That part in pixels, from Screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point (pixels; z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // The view's bounding planes now; take it once to test many boxes.
    Frustum frustum() const;
    // Whether any part of a world box is inside the view (see Frustum::Intersects).
    bool IsVisible(const Bounds& worldBounds) const { return frustum().Intersects(worldBounds); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::RenderRegistry;

    // A world point in camera space (+z forward).
    Vector3 ToCameraSpace(const Vector3& world) const;

    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    DepthTextureMode depthTextureMode_ = DepthTextureMode::None;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    detail::ServiceSlot slot_;
};
