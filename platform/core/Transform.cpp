/*
 * Keeps an object's local position, rotation and scale and derives its world matrix and rotation
 * from them on demand. Local setters write a value and mark the subtree stale; world setters
 * convert through the parent first and then use the local ones. Reading a world value rebuilds a
 * stale object, which brings its ancestors up to date on the way. The hierarchy is held in the
 * GameObjects' parent and child links and the scene's root list, which are edited here and through
 * EngineCore.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/internal/EngineCore.h"

using detail::EngineCore;

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent_;
    return p != nullptr ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent() != nullptr)
        t = t->parent();
    return const_cast<Transform*>(t);
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children_.size());
}

Transform* Transform::GetChild(int index) const {
    const auto& children = gameObject()->children_;
    if (index < 0 || index >= static_cast<int>(children.size())) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children[static_cast<size_t>(index)]->transform_;
}

// Takes one name per step and looks only at direct children, first match in sibling order. There
// is no going back: with two children called "Panel", "Panel/Button" gives null if the first has
// no "Button", even when the second has one. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (GameObject* child : current->gameObject()->children_) {
            if (child->name() == name) {
                next = child->transform_;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// An object counts as a child of itself; SetParent relies on this to refuse making an object its
// own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent()) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    // Asking for the present parent changes nothing, so the object also keeps its place among its
    // siblings.
    if (go->destroying_ || newParent == parent()) return;
    if (newParent != nullptr && newParent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + go->name() +
                        "' a child of itself or of one of its children.");
        return;
    }
    // Taken before unlinking: once the parent link changes, the old world values can no longer be
    // derived.
    const Matrix4x4 world = localToWorldMatrix();
    const Quaternion worldRotation = rotation();

    detail::SceneRecord* scene =
        newParent != nullptr ? newParent->gameObject()->scene_ : go->scene_;
    EngineCore::Unlink(go);
    if (newParent != nullptr) {
        go->parent_ = newParent->gameObject();
        go->parent_->children_.push_back(go);
        EngineCore::SetSceneRecursive(go, scene);
    } else {
        EngineCore::LinkAsRoot(go, scene);
    }
    MarkStale();
    if (worldPositionStays) {
        // The local matrix that keeps the world one; its column lengths are the scale it takes
        // (exact unless a rotated child sits in a non-uniformly scaled parent, which would need
        // skew).
        const Matrix4x4 local =
            newParent != nullptr ? glm::inverse(newParent->localToWorldMatrix()) * world : world;
        Vector3 scale(glm::length(Vector3(local[0])), glm::length(Vector3(local[1])),
                      glm::length(Vector3(local[2])));
        // Column lengths carry no sign. A negative determinant tells that the matrix mirrors, and
        // x takes the minus.
        if (glm::determinant(glm::mat3(local)) < 0.0f) scale.x = -scale.x;
        // The fields are written directly because MarkStale has already run above and nothing
        // since has rebuilt this object.
        localPosition_ = Vector3(local[3]);
        localScale_ = scale;
        localRotation_ = newParent != nullptr
                             ? glm::normalize(glm::inverse(newParent->rotation()) * worldRotation)
                             : worldRotation;
    }
    EngineCore::RefreshActivation(go);
}

std::vector<GameObject*>& Transform::Siblings() const {
    GameObject* go = gameObject();
    return go->parent_ != nullptr ? go->parent_->children_ : go->scene_->roots;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    const auto it = std::find(siblings.begin(), siblings.end(), gameObject());
    return static_cast<int>(it - siblings.begin());
}

// The index counts places after the object itself is taken out: in A, B, C, moving A to 1 gives B,
// A, C. Clamping turns -1 into 0, and the full count that SetAsLastSibling passes (3 here) into 2,
// the end.
void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    GameObject* go = gameObject();
    std::erase(siblings, go);
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, go);
}

void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// ---------------------------------------------------------------------------------------------
// Local and world values.

void Transform::MarkStale() {
    if (stale_) return;  // everything below is stale already
    stale_ = true;
    for (GameObject* child : gameObject()->children_)
        child->transform_->MarkStale();
}

void Transform::Rebuild() const {
    // Translation, rotation and scale composed directly (the same numbers as multiplying the
    // three matrices, for a fraction of the work).
    Matrix4x4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
    // rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vector4(localPosition_, 1.0f);
    // Both parent reads rebuild a stale parent first, and so on up the chain. An object is
    // therefore never fresh under a stale parent, which is what lets MarkStale stop early.
    if (const Transform* p = parent()) {
        localToWorld_ = p->localToWorldMatrix() * local;
        // Composed from rotations alone, because the matrix also carries scale. Normalising keeps
        // rounding errors from building up down the chain.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    stale_ = false;
    inverseStale_ = true;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (stale_) Rebuild();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    if (stale_) Rebuild();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

void Transform::SetLocalPosition(const Vector3& position) {
    localPosition_ = position;
    MarkStale();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
    localRotation_ = glm::normalize(rotation);
    MarkStale();
}

void Transform::SetLocalScale(const Vector3& scale) {
    localScale_ = scale;
    MarkStale();
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const Vector3& worldPosition) {
    if (const Transform* p = parent()) {
        // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2,
        // 0, 0).
        SetLocalPosition(Vector3(p->worldToLocalMatrix() * Vector4(worldPosition, 1.0f)));
    } else {
        SetLocalPosition(worldPosition);
    }
}

Quaternion Transform::rotation() const {
    if (stale_) Rebuild();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& worldRotation) {
    if (const Transform* p = parent()) {
        // Takes the parent's turn off the left: with the parent at 90 degrees about y, a world
        // turn of 120 about y is stored as 30.
        SetLocalRotation(glm::inverse(p->rotation()) * worldRotation);
    } else {
        SetLocalRotation(worldRotation);
    }
}

void Transform::SetPositionAndRotation(const Vector3& worldPosition,
                                       const Quaternion& worldRotation) {
    SetRotation(worldRotation);
    SetPosition(worldPosition);
}

// Multiplies the scales axis by axis and ignores rotations between levels: 2 on each axis under a
// parent of (1, 3, 1) gives (2, 6, 2).
Vector3 Transform::lossyScale() const {
    Vector3 scale = localScale_;
    for (const Transform* p = parent(); p != nullptr; p = p->parent())
        scale *= p->localScale_;
    return scale;
}

Vector3 Transform::TransformPoint(const Vector3& point) const {
    return Vector3(localToWorldMatrix() * Vector4(point, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    return Vector3(worldToLocalMatrix() * Vector4(point, 1.0f));
}

// Only the rotation is undone, so the vector keeps its length whatever the scale.
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return glm::inverse(rotation()) * direction;
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    SetPosition(position() +
                (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = Math::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // A target closer than a millionth of a unit gives no usable direction, so the rotation stays
    // as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}
