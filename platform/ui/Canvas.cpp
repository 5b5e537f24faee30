/*
 * Works out a canvas's scale and size from the screen, finds its place among nested canvases and
 * registers it while it is enabled. Scale and size are computed afresh on each call, so there is
 * no stored size to refresh when the screen changes.
 */
#include "platform/ui/Canvas.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

float Canvas::scaleFactor() const {
    if (const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
        scaler != nullptr && scaler->enabled()) {
        const float s = scaler->ComputeScaleFactor(
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
        // A factor of zero, below zero or not finite falls through to the canvas's own, since
        // canvasSize() divides by the result.
        if (s > 0.0f && std::isfinite(s)) return s;
    }
    return scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too; the old factor then stays.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Debug::LogWarning("Canvas: the scale factor must be positive; " + std::to_string(factor) +
                          " is ignored.");
        return;
    }
    scaleFactor_ = factor;
}

Vector2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        if (t->GetComponent<Canvas>() != nullptr) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        // The walk goes on after a match, so the last canvas found, the outermost, wins.
        if (Canvas* c = t->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() {
    RectTransform* rt = RectTransform::Of(gameObject());
    return rt != nullptr ? rt : gameObject()->AddComponent<RectTransform>();
}

void Canvas::Awake() {
    rectTransform();
}

void Canvas::OnEnable() {
    detail::RegisterCanvas(this);
    // Lay the canvas over the screen at once, so that world positions read right away are right.
    if (isRootCanvas()) rectTransform()->Reseat();
}

void Canvas::OnDisable() {
    detail::UnregisterCanvas(this);
}
