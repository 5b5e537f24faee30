/*
 * Turns a camera's pose, lens settings and screen rect into point conversions, picking rays,
 * matrices and a box visibility test. Conversions chain through viewport space: world points go
 * through camera space to the viewport and then to pixels, and the reverse path undoes each step.
 * Setters clamp what they are given, so the projection maths can divide by the lens values
 * unchecked. Pixel sizes are read from Screen on each call, so results follow a resize. Enabling
 * and disabling adds the camera to the render registry and takes it out.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

// Points on the camera plane itself have no projection; nudge them off it so that the answer
// stays finite (far off screen) rather than infinite or NaN.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::abs(z) >= kMin) return z;
    // The sign is kept so that points just behind the plane stay mirrored; exactly zero counts as
    // in front.
    return z < 0.0f ? -kMin : kMin;
}

}  // namespace

Ray::Ray(const Vector3& from, const Vector3& towards) : origin(from) {
    const float len = glm::length(towards);
    // A zero-length input falls back to the forward axis, keeping the direction at unit length.
    direction = len > 1e-12f ? towards / len : Math::kForward;
}

Camera* Camera::main() {
    for (Camera* c : RenderWorld::cameras()) {
        if (c->CompareTag(kMainCameraTag)) return c;
    }
    return nullptr;
}

int Camera::allCamerasCount() {
    return static_cast<int>(RenderWorld::cameras().size());
}

void Camera::SetFieldOfView(float degrees) {
    // The 179 limit keeps the tangent of the half angle finite and positive; NaN and infinity
    // become 60.
    fieldOfView_ = std::isfinite(degrees) ? std::clamp(degrees, 1e-5f, 179.0f) : 60.0f;
}

void Camera::SetNearClipPlane(float distance) {
    near_ = std::isfinite(distance) ? std::max(distance, 1e-4f) : 0.3f;
    // Raising near can push far along: near 2000 with far 1000 leaves far at 2000.01.
    // SetFarClipPlane clamps against the current near, so set near first when changing both.
    if (far_ <= near_) far_ = near_ + 0.01f;
}

void Camera::SetFarClipPlane(float distance) {
    far_ = std::isfinite(distance) ? std::max(distance, near_ + 0.01f) : 1000.0f;
}

void Camera::SetOrthographicSize(float size) {
    orthographicSize_ = std::isfinite(size) && size > 0.0f ? size : 5.0f;
}

bool Camera::SeesLayer(int layer) const {
    if (layer < 0 || layer > 31) return false;
    // Shifting as unsigned brings in zeros even for mask -1, and the range check above rules out
    // undefined shift counts.
    return (static_cast<uint32_t>(cullingMask_) >> layer) & 1u;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToCameraSpace(const Vector3& world) const {
    const Transform* t = transform();
    // Only position and rotation are undone, so the transform's scale never enters.
    return glm::inverse(glm::normalize(t->rotation())) * (world - t->position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 c = ToCameraSpace(world);
    Vector2 ndc;
    if (orthographic_) {
        ndc = Vector2(c.x / (orthographicSize_ * aspect()), c.y / orthographicSize_);
    } else {
        const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
        const float z = SafeDepth(c.z);
        // With a 60 degree view halfHeight is about 0.577, so a point 10 ahead and 5.77 up gets y
        // = 1 here and lands on the viewport's top edge.
        ndc = Vector2(c.x / (z * halfHeight * aspect()), c.y / (z * halfHeight));
    }
    // Returns the true depth, not the nudged one, so ViewportToWorldPoint can use it.
    return Vector3(ndc * 0.5f + 0.5f, c.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Vector2 ndc = Vector2(viewport) * 2.0f - 1.0f;
    Vector3 c;
    if (orthographic_) {
        c = Vector3(ndc.x * orthographicSize_ * aspect(), ndc.y * orthographicSize_, viewport.z);
    } else {
        const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
        // Offsets grow with depth; at z = 0 every viewport point collapses onto the camera
        // position.
        c = Vector3(ndc.x * halfHeight * aspect() * viewport.z, ndc.y * halfHeight * viewport.z,
                    viewport.z);
    }
    const Transform* t = transform();
    return t->position() + glm::normalize(t->rotation()) * c;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // An empty rect divides by 1 instead of 0.
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewport.x, viewport.y, near_));
    if (orthographic_) return Ray(onNear, transform()->forward());
    // Perspective rays fan out from the camera position, whereas orthographic ones all run
    // parallel to forward.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 pose = glm::translate(Matrix4x4(1.0f), t->position()) *
                           glm::mat4_cast(glm::normalize(t->rotation()));
    // View space looks down -z: flip z so the camera's forward becomes -z.
    return pose * glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return glm::inverse(cameraToWorldMatrix());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Frustum Camera::frustum() const {
    // The planes read off the rows of projection * view (Gribb and Hartmann).
    const Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
    // glm indexes matrices by column first, so m[c][r] with r fixed gathers one row.
    const glm::vec4 row[4] = {
        {m[0][0], m[1][0], m[2][0], m[3][0]},
        {m[0][1], m[1][1], m[2][1], m[3][1]},
        {m[0][2], m[1][2], m[2][2], m[3][2]},
        {m[0][3], m[1][3], m[2][3], m[3][3]},
    };
    // A point is inside when -w <= x, y, z <= w in clip space; each bound gives one plane, in the
    // order left, right, bottom, top, near, far. They are not normalised, which is enough for sign
    // tests but not for distances.
    return {{row[3] + row[0], row[3] - row[0], row[3] + row[1], row[3] - row[1], row[3] + row[2],
             row[3] - row[2]}};
}

bool Frustum::Intersects(const Bounds& box) const {
    // Outside when the box lies wholly behind one of the planes.
    for (const glm::vec4& p : planes) {
        const Vector3 n(p);
        // The box's extent along the normal. For normal (1, 0, 0) and w 0, a box centred at x = -3
        // with extent 2 gives -1 and is rejected; with extent 4 it gives 1 and passes.
        const float reach = glm::dot(glm::abs(n), box.extents);
        if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

void Camera::OnEnable() {
    detail::RenderRegistry::Add(this, slot_);
}

void Camera::OnDisable() {
    detail::RenderRegistry::Remove(this, slot_);
}
