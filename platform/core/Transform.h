#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
//
// World values are derived from the local ones and cached; changing a local value marks the
// object and everything below it stale (a stale object only ever has stale children, so the mark
// stops early), and the next read rebuilds the chain above it once.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class Transform : public Component {
public:
    Transform* parent() const;
    Transform* root() const;
    // Re-parents this object (null: to the root of its scene). With worldPositionStays the world
    // position, rotation and, as far as it can be, scale are kept; otherwise the local values are.
    // The object moves to the parent's scene and becomes its last child.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    int childCount() const;
    Transform* GetChild(int index) const;
    // A descendant by name or by path of names ("Panel/Button"); null when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    // Brings the object to the front: the last sibling is drawn over the others.
    void SetAsLastSibling();

    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    Vector3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Vector3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    // The world scale as far as a scale can express it (exact without rotated, skewed parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Math::kForward; }
    Vector3 right() const { return rotation() * Math::kRight; }
    Vector3 up() const { return rotation() * Math::kUp; }
    void SetForward(const Vector3& forward) { SetRotation(Math::LookRotation(forward)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& point) const;
    Vector3 InverseTransformPoint(const Vector3& point) const;
    Vector3 TransformDirection(const Vector3& direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(const Vector3& direction) const;

    enum class Space { Self, World };
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Math::kUp);

private:
    friend class GameObject;
    friend class detail::EngineCore;

    void MarkStale();
    void Rebuild() const;
    std::vector<GameObject*>& Siblings() const;

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_ = Math::Identity();
    Vector3 localScale_{1.0f};
    mutable Matrix4x4 localToWorld_{1.0f};
    mutable Quaternion worldRotation_ = Math::Identity();
    mutable bool stale_ = true;
    // The inverse, made when first asked for after each rebuild: the physics places every
    // stickman of a crowd in world space under the same parent, which would otherwise invert that
    // parent's matrix once per stickman.
    mutable Matrix4x4 worldToLocal_{1.0f};
    mutable bool inverseStale_ = true;
};
