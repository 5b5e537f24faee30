/*
 * Finds the rectangle and the canvas a graphic belongs to, and tests whether a screen point lands
 * on it.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

RectTransform* Graphic::rectTransform() {
    RectTransform* rt = RectTransform::Of(gameObject());
    return rt != nullptr ? rt : gameObject()->AddComponent<RectTransform>();
}

const RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

// Keeps walking up after a match, so of nested canvases the one nearest the root wins.
Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (Canvas* c = t->GetComponent<Canvas>()) found = c;
    }
    return found;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    Vector2 local;
    return rt != nullptr && rt->ScreenPointToLocalPoint(screenPoint, local) &&
           HitsLocalPoint(local, rt->rect());
}

// Adds a missing RectTransform early; the const overload, which Raycast uses, cannot add one.
void Graphic::Awake() {
    rectTransform();
}
