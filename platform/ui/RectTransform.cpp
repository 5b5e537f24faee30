/*
 * Works out rectangles from their anchors within the parent's rectangle and keeps the Transform's
 * local x and y in step with them. A setter goes through Change, which takes up outside moves,
 * applies the change and seats the object and the tree below it, parents before children. The pair
 * seated_ and seatedLocal_ remembers the last position written or taken up, which is how Adopt
 * tells an outside move from the class's own. Sizes are computed from the fields alone, whereas
 * screen queries built on GetWorldCorners first seat the chain of rectangles above.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

namespace {

Vector2 XY(const Vector3& v) {
    return {v.x, v.y};
}

// The tolerance grows with the largest component of a, and is never below one millionth: around
// 1920 it is about 0.002. Rounding in a position or scale worked out through parents thus doesn't
// count as a difference.
bool NearlyEqual(const Vector3& a, const Vector3& b) {
    const Vector3 d = glm::abs(a - b);
    const float scale = std::max({1.0f, std::abs(a.x), std::abs(a.y), std::abs(a.z)});
    return d.x <= 1e-6f * scale && d.y <= 1e-6f * scale && d.z <= 1e-6f * scale;
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
    // An exact type test: the class is final, and a failed dynamic_cast per component is what
    // hit-testing would otherwise spend most of its time on.
    for (const auto& component : go->components()) {
        Component& c = *component;
        if (typeid(c) == typeid(RectTransform)) return static_cast<RectTransform*>(&c);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Placement within the parent.

Vector2 RectTransform::SizeIn(const Rect& parent) const {
    // With anchors 0 and 1 in a parent 800 wide, a sizeDelta of -20 gives 780. With equal anchors
    // the span is zero and sizeDelta is the whole size.
    return (anchorMax_ - anchorMin_) * Vector2(parent.width, parent.height) + sizeDelta_;
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    const Vector2 origin(parent.x, parent.y);
    const Vector2 size(parent.width, parent.height);
    const Vector2 low = origin + anchorMin_ * size;
    const Vector2 high = origin + anchorMax_ * size;
    return low + (high - low) * pivot_;
}

// A canvas nested in another answers null here and is placed by its anchors like an ordinary
// rectangle.
const Canvas* RectTransform::RootCanvas() const {
    const Canvas* canvas = gameObject()->GetComponent<Canvas>();
    return canvas != nullptr && canvas->isRootCanvas() ? canvas : nullptr;
}

namespace {

// A root canvas is centred on the screen whatever its pivot says.
Rect CanvasRect(const Canvas& canvas) {
    const Vector2 size = canvas.canvasSize();
    return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
}

}  // namespace

// Only the direct parent counts. With an empty rectangle the anchors have no effect: the size is
// sizeDelta and the reference point is the origin.
Rect RectTransform::parentRect() const {
    const Transform* parent = transform()->parent();
    if (parent == nullptr) return {};
    const RectTransform* rt = Of(parent->gameObject());
    return rt != nullptr ? rt->rect() : Rect{};
}

// Recurses through parentRect until a root canvas or a parent without a rectangle ends it. It
// reads no Transform position and writes nothing, so it is current even before a re-seat, at a
// cost that grows with depth.
Rect RectTransform::rect() const {
    if (const Canvas* canvas = RootCanvas()) return CanvasRect(*canvas);
    const Vector2 size = SizeIn(parentRect());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// ---------------------------------------------------------------------------------------------
// Keeping the Transform in step.

void RectTransform::Adopt(const Rect& parent) const {
    const Vector2 local = XY(transform()->localPosition());
    // The comparison is exact: a local position still equal to the remembered one means nobody
    // else moved the object, and anchoredPosition_ stands even if the parent's rectangle has
    // changed.
    if (seated_ && local == seatedLocal_) return;
    // The inverse of the sum in SeatSelf: a local x of 150 with the reference at 100 becomes an
    // anchored x of 50. On the first call this replaces the initial zero with wherever the
    // Transform already is.
    anchoredPosition_ = local - AnchorReference(parent);
    seatedLocal_ = local;
    seated_ = true;
}

// Adopt has to come first, or the write below would undo a move made from outside.
Rect RectTransform::SeatSelf(const Rect& parent) const {
    Adopt(parent);
    Transform* t = transform();
    const Vector2 wanted = AnchorReference(parent) + anchoredPosition_;
    const Vector3& local = t->localPosition();
    // Written only on a difference, so a settled Transform is left alone; z is passed through
    // unchanged.
    if (XY(local) != wanted) t->SetLocalPosition({wanted.x, wanted.y, local.z});
    // Remembered so that the next Adopt knows this position as the class's own.
    seatedLocal_ = wanted;
    const Vector2 size = SizeIn(parent);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Writes position, rotation and scale only where they differ. For a 1920 by 1080 screen the centre
// is (960, 540).
Rect RectTransform::PlaceCanvas(const Canvas& canvas) const {
    Transform* t = transform();
    // The canvas lays its world space over the screen, one unit a pixel.
    const Vector3 centre(0.5f * static_cast<float>(Screen::width()),
                         0.5f * static_cast<float>(Screen::height()), 0.0f);
    if (!NearlyEqual(t->position(), centre)) t->SetPosition(centre);
    if (t->rotation() != Math::Identity()) t->SetRotation(Math::Identity());
    const float s = canvas.scaleFactor();
    Vector3 scale(s);
    if (const Transform* p = t->parent()) {
        // The canvas needs a world scale of s, so the parent's scale is divided out: s = 2 under a
        // parent scaled 0.5 takes a local scale of 4. An axis the parent scales to zero can't be
        // compensated and takes s.
        const Vector3 ps = p->lossyScale();
        for (int i = 0; i < 3; ++i)
            scale[i] = ps[i] != 0.0f ? s / ps[i] : s;
    }
    if (!NearlyEqual(t->localScale(), scale)) t->SetLocalScale(scale);
    // Read back after the writes, as the local position depends on the parent; otherwise Adopt
    // would take the canvas's placement for an outside move.
    seatedLocal_ = XY(t->localPosition());
    seated_ = true;
    return CanvasRect(canvas);
}

void RectTransform::SeatTree(const Rect& parent) const {
    const Canvas* canvas = RootCanvas();
    SeatChildren(canvas != nullptr ? PlaceCanvas(*canvas) : SeatSelf(parent));
}

void RectTransform::SeatChildren(const Rect& own) const {
    SeatUnder(transform(), own);
}

// Goes depth first, because a child is placed within the rectangle that SeatSelf has just answered
// for its parent.
void RectTransform::SeatUnder(const Transform* t, const Rect& rect) {
    for (int i = 0; i < t->childCount(); ++i) {
        const Transform* child = t->GetChild(i);
        // Only the first object of a tree can be a root canvas: the others have a canvas above.
        if (const RectTransform* rt = Of(child->gameObject())) {
            rt->SeatChildren(rt->SeatSelf(rect));
        } else {
            // Below an object without a rectangle, rectangles hang from an empty one.
            SeatUnder(child, Rect{});
        }
    }
}

// Transforms above this object are not touched; parentRect takes the parent's rectangle from its
// fields.
void RectTransform::Reseat() const {
    SeatTree(parentRect());
}

// The parent's rectangle doesn't depend on this object's fields, so one reading serves before and
// after the change. Adopting afterwards would measure an outside move against the new anchors or
// pivot and yield a wrong anchored position.
template <class F>
void RectTransform::Change(F&& change) {
    const Rect parent = parentRect();
    Adopt(parent);
    change();
    SeatTree(parent);
}

// ---------------------------------------------------------------------------------------------
// Properties.

void RectTransform::SetAnchorMin(Vector2 anchor) {
    // The anchored position is kept, so the object moves with its reference point. In a parent
    // from -400 to 400, taking both anchors from 0.5 to 0 moves the reference from 0 to -400, and
    // an anchored x of 50 goes from local 50 to -350.
    Change([&] { anchorMin_ = anchor; });
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
    Change([&] { anchorMax_ = anchor; });
}
// One change for both anchors, so the tree below is seated once and never with a mixed pair.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Change([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
// The pivot's anchored position stays and the rectangle shifts around it: with equal anchors and a
// width of 100, going from 0.5 to 0 moves the left edge from 50 left of the pivot onto it.
void RectTransform::SetPivot(Vector2 pivot) {
    Change([&] { pivot_ = pivot; });
}

// Reading can update the stored value, since a Transform moved from outside is taken up first.
Vector2 RectTransform::anchoredPosition() const {
    Adopt(parentRect());
    return anchoredPosition_;
}
void RectTransform::SetAnchoredPosition(Vector2 position) {
    Change([&] { anchoredPosition_ = position; });
}
void RectTransform::SetSizeDelta(Vector2 size) {
    Change([&] { sizeDelta_ = size; });
}

// With an anchored x of 10, a sizeDelta of 100 and a pivot of 0.5, offsetMin is -40 and offsetMax
// is 60.
Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_);
}
// Moves the lower-left corner and holds offsetMax. Raising offsetMin from -40 to -20 in the case
// above is a shift of 20: sizeDelta becomes 80, the anchored x 20, and offsetMax is still 20 + 40
// = 60.
void RectTransform::SetOffsetMin(Vector2 offset) {
    Change([&] {
        const Vector2 shift = offset - (anchoredPosition_ - sizeDelta_ * pivot_);
        sizeDelta_ -= shift;
        anchoredPosition_ += shift * (Vector2(1.0f) - pivot_);
    });
}
// The mirror case, holding offsetMin: from 60 to 80 the sizeDelta becomes 120 and the anchored x
// 20, so offsetMin remains 20 - 60 = -40.
void RectTransform::SetOffsetMax(Vector2 offset) {
    Change([&] {
        const Vector2 shift = offset - (anchoredPosition_ + sizeDelta_ * (Vector2(1.0f) - pivot_));
        sizeDelta_ += shift;
        anchoredPosition_ += shift * pivot_;
    });
}

// Solves SizeIn for sizeDelta on one axis. Anchors 0 and 0.5 in a parent 800 wide span 400, so a
// size of 500 needs a delta of 100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parent = parentRect();
    const float span = (anchorMax_[i] - anchorMin_[i]) * (i == 0 ? parent.width : parent.height);
    Vector2 delta = sizeDelta_;
    delta[i] = size - span;
    SetSizeDelta(delta);
}

// ---------------------------------------------------------------------------------------------
// Screen geometry.

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    // Rectangles above may wait for a re-seat after a screen change or a re-parent; bring the
    // chain in line, top down, each within the rectangle seated just above it.
    std::vector<const RectTransform*> chain;
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (const RectTransform* rt = Of(t->gameObject())) chain.push_back(rt);
    }
    Rect above;
    const RectTransform* previous = nullptr;
    // The chain was gathered from this object upwards, so walking it backwards starts at the top
    // and leaves this object's own rectangle in above.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const RectTransform* rt = *it;
        // An object without a rectangle in between breaks the link, and the next rectangle gets an
        // empty parent, just as in SeatUnder.
        const bool underPrevious =
            previous != nullptr && rt->transform()->parent() == previous->transform();
        const Rect parent = underPrevious ? above : Rect{};
        const Canvas* canvas = previous == nullptr ? rt->RootCanvas() : nullptr;
        above = canvas != nullptr ? rt->PlaceCanvas(*canvas) : rt->SeatSelf(parent);
        previous = rt;
    }
    const Rect r = above;
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.x, r.y, 0.0f});
    corners[1] = t->TransformPoint({r.x, r.y + r.height, 0.0f});
    corners[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
    corners[3] = t->TransformPoint({r.x + r.width, r.y, 0.0f});
}

// The upright box around the corners: a square of side 100 turned by 45 degrees gives one of about
// 141.
Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The midpoint of two opposite corners is the rectangle's middle however it is turned, and
// wherever its pivot lies.
Vector2 RectTransform::screenCenter() const {
    Vector3 c[4];
    GetWorldCorners(c);
    return XY(0.5f * (c[0] + c[2]));
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Vector3 corners[4];
    GetWorldCorners(corners);  // seats the chain
    return Project(screenPoint, localPoint);
}

bool RectTransform::Project(Vector2 screenPoint, Vector2& localPoint) const {
    // Where the view ray through the point meets the rectangle's plane, in the rectangle's axes:
    // point + t * view = origin + u * ex + v * ey, solved by Cramer's rule.
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // The matrix columns are the local axes and the pivot in world space. For an unturned
    // rectangle scaled by 2, a point 10 pixels right of the pivot gives det = -4 and u = -20 / -4
    // = 5.
    const Vector3 ex(m[0]), ey(m[1]), origin(m[3]);
    const Vector3 back(0.0f, 0.0f, -1.0f);  // minus the view direction
    const Vector3 b = Vector3(screenPoint, 0.0f) - origin;
    const Vector3 eyBack = glm::cross(ey, back);
    const float det = glm::dot(ex, eyBack);
    // Measuring det against the axis lengths keeps a tiny but face-on rectangle from passing for
    // an edge-on one. The negated comparison below also turns away NaN.
    const float span = glm::length(ex) * glm::length(ey);
    // Within a hair of edge-on (float noise of a quarter turn included) nothing lands on it.
    if (!(std::abs(det) > 1e-5f * span) || span == 0.0f) return false;
    const float u = glm::dot(b, eyBack) / det;
    const float v = glm::dot(ex, glm::cross(b, back)) / det;
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
    localPoint = {u, v};
    return true;
}

// The projection runs first: it seats the chain and fills local, which is measured from the pivot
// just as rect() is.
bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}
