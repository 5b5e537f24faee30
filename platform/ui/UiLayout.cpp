#include "platform/ui/UiLayout.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "platform/core/BootService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace detail {
namespace {

// The enabled canvases of one boot, with the order they were enabled in (ties on screen).
class CanvasRegistry {
public:
    struct Entry {
        Ref<Canvas> canvas;
        uint64_t sequence;
    };

    CanvasRegistry() {
        Engine::AddSystem(Engine::Phase::Render, [] { UiLayout::UpdateLayout(); });
    }

    std::vector<Entry> entries;
    uint64_t nextSequence = 1;
};

using Canvases = BootService<CanvasRegistry>;

}  // namespace
}  // namespace detail

// One walk of a canvas seats every rectangle on the way down (each within the rectangle just
// above it, so each is worked out once) and lists the graphics in draw order with what the
// hit test needs.
struct UiLayout::Visit {
    Graphic* graphic;
    const RectTransform* rect;  // null for a graphic without one: never hit
    Rect local;
    float alpha;
    bool blocks;
};

void UiLayout::WalkCanvas(const Canvas& canvas, std::vector<Visit>& out) {
    const RectTransform* rt = RectTransform::Of(canvas.gameObject());
    if (rt == nullptr || !canvas.gameObject()->activeInHierarchy()) return;
    WalkNode(canvas.gameObject(), rt, rt->PlaceCanvas(canvas), 1.0f, true, out);
}

void UiLayout::WalkNode(const GameObject* go, const RectTransform* rt, const Rect& own, float alpha,
                        bool blocks, std::vector<Visit>& out) {
    // Components are told apart by exact type where the type is known: a failed dynamic_cast
    // for every component of every object is most of what a walk would otherwise cost.
    const size_t first = out.size();
    for (const auto& component : go->components()) {
        Component* c = component.get();
        const std::type_info& type = typeid(*c);
        if (type == typeid(Transform) || type == typeid(RectTransform)) continue;
        if (type == typeid(CanvasGroup)) {
            const auto* group = static_cast<const CanvasGroup*>(c);
            if (!group->enabled()) continue;
            if (group->ignoreParentGroups()) {
                alpha = 1.0f;
                blocks = true;
            }
            alpha *= group->alpha();
            blocks = blocks && group->blocksRaycasts();
            continue;
        }
        Graphic* graphic = type == typeid(Image) || type == typeid(Text)
                               ? static_cast<Graphic*>(c)
                               : dynamic_cast<Graphic*>(c);
        if (graphic != nullptr && graphic->isActiveAndEnabled())
            out.push_back({graphic, rt, own, alpha, blocks});
    }
    // A group may come after the graphics on its object; it covers them all the same.
    for (size_t i = first; i < out.size(); ++i) {
        out[i].alpha = alpha;
        out[i].blocks = blocks;
    }
    const Transform* t = go->transform();
    const int children = t->childCount();
    for (int i = 0; i < children; ++i) {
        const GameObject* child = t->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        const RectTransform* childRect = RectTransform::Of(child);
        // Below an object without a rectangle, rectangles hang from an empty one.
        const Rect childOwn = childRect != nullptr ? childRect->SeatSelf(own) : Rect{};
        WalkNode(child, childRect, childOwn, alpha, blocks, out);
    }
}

namespace detail {
namespace {

bool DrawnBefore(const CanvasRegistry::Entry* a, const CanvasRegistry::Entry* b) {
    const bool overlayA = a->canvas->drawsAsOverlay();
    const bool overlayB = b->canvas->drawsAsOverlay();
    if (overlayA != overlayB) return !overlayA;
    if (a->canvas->sortingOrder() != b->canvas->sortingOrder())
        return a->canvas->sortingOrder() < b->canvas->sortingOrder();
    return a->sequence < b->sequence;
}

}  // namespace

void RegisterCanvas(Canvas* canvas) {
    CanvasRegistry* r = Canvases::Get();
    if (r == nullptr) return;
    r->entries.push_back({Ref<Canvas>(canvas), r->nextSequence++});
}

void UnregisterCanvas(Canvas* canvas) {
    CanvasRegistry* r = Canvases::Current();
    if (r == nullptr) return;
    std::erase_if(r->entries, [canvas](const CanvasRegistry::Entry& e) {
        return e.canvas.IsNull() || e.canvas.Get() == canvas;
    });
}

}  // namespace detail

using detail::Canvases;
using detail::CanvasRegistry;

std::vector<Canvas*> UiLayout::SortedCanvases() {
    std::vector<Canvas*> out;
    CanvasRegistry* r = Canvases::Current();
    if (r == nullptr) return out;
    std::vector<const CanvasRegistry::Entry*> live;
    for (const auto& e : r->entries) {
        Canvas* c = e.canvas.Get();
        if (c != nullptr && c->isActiveAndEnabled() && c->isRootCanvas()) live.push_back(&e);
    }
    std::sort(live.begin(), live.end(), detail::DrawnBefore);
    out.reserve(live.size());
    for (const auto* e : live)
        out.push_back(e->canvas.Get());
    return out;
}

void UiLayout::UpdateLayout() {
    for (Canvas* canvas : SortedCanvases()) {
        if (const RectTransform* rt = canvas->gameObject()->GetComponent<RectTransform>())
            rt->Reseat();
    }
}

void UiLayout::CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    std::vector<Visit> visits;
    for (Canvas* canvas : SortedCanvases()) {
        visits.clear();
        WalkCanvas(*canvas, visits);
        for (const auto& v : visits)
            out.push_back({v.graphic, canvas, v.alpha, v.rect, v.local});
    }
}

template <class F>
void UiLayout::ForEachHit(Vector2 screenPoint, F&& hit) {
    const std::vector<Canvas*> canvases = SortedCanvases();
    std::vector<Visit> visits;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        visits.clear();
        WalkCanvas(**c, visits);
        for (auto v = visits.rbegin(); v != visits.rend(); ++v) {
            if (!v->blocks || v->rect == nullptr || !v->graphic->raycastTarget()) continue;
            Vector2 local;
            if (!v->rect->Project(screenPoint, local)) continue;
            if (!v->graphic->HitsLocalPoint(local, v->local)) continue;
            if (!hit(v->graphic, *c)) return;
        }
    }
}

void UiLayout::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    ForEachHit(screenPoint, [&](Graphic* g, Canvas* c) {
        out.push_back({g, c});
        return true;
    });
}

Graphic* UiLayout::RaycastTop(Vector2 screenPoint) {
    Graphic* top = nullptr;
    ForEachHit(screenPoint, [&](Graphic* g, Canvas*) {
        top = g;
        return false;
    });
    return top;
}
