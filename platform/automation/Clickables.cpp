/*
 * Walks the object trees of the loaded scenes and returns the paths of the buttons that a tap
 * would press at this moment. OnScreen starts Collect at each root; Collect extends the path on
 * the way down and asks TakesATap about each enabled, interactable button. Nothing is kept between
 * calls.
 */
#include "platform/automation/Clickables.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace {

// Whether a tap at the middle of the button's rectangle would press it: the middle is on the
// screen and the topmost target under it belongs to this button, as the event system decides.
bool TakesATap(const Button& button, const RectTransform& rect) {
    Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // Corners 0 and 2 are taken as a diagonal: (100, 200) and (300, 260) give the middle (200,
    // 230).
    const Vector2 middle = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    if (middle.x < 0.0f || middle.y < 0.0f || middle.x >= static_cast<float>(Screen::width()) ||
        middle.y >= static_cast<float>(Screen::height()))
        return false;
    const Graphic* hit = UiLayout::RaycastTop(middle);
    if (hit == nullptr) return false;
    // The hit may be a child such as a label, so the nearest Selectable upwards decides; a
    // different control nested in the button makes the answer false.
    for (const Transform* t = hit->transform(); t != nullptr; t = t->parent()) {
        if (const auto* selectable = t->gameObject()->GetComponent<Selectable>())
            return selectable == &button;
    }
    return false;
}

void Collect(GameObject* go, const std::string& parentPath, std::vector<std::string>& out) {
    // Ends the walk for the whole branch: nothing below an inactive object is active in the
    // hierarchy.
    if (!go->activeInHierarchy()) return;
    const std::string path = parentPath + "/" + go->name();
    if (const auto* button = go->GetComponent<Button>()) {
        const auto* rect = go->GetComponent<RectTransform>();
        if (button->enabled() && button->IsInteractable() && rect != nullptr &&
            TakesATap(*button, *rect))
            out.push_back(path);
    }
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        Collect(t->GetChild(i)->gameObject(), path, out);
}

}  // namespace

std::vector<std::string> Clickables::OnScreen() {
    std::vector<std::string> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
        const Scene scene = SceneManager::GetSceneAt(i);
        if (!scene.isLoaded()) continue;
        for (GameObject* root : scene.GetRootGameObjects())
            Collect(root, "", out);
    }
    return out;
}
