#pragma once
// Interface building blocks shared by the UI and input-script tests.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// An image covering `r` of its parent's rectangle (from the parent's bottom-left corner).
inline Image* MakeImage(Transform* parent, const std::string& name, Rect r) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    Image* image = go->AddComponent<Image>();
    RectTransform* rt = image->rectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({r.width, r.height});
    rt->SetAnchoredPosition({r.x, r.y});
    return image;
}
