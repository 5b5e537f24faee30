/*
 * Turns each frame's fingers into pointer, drag and click calls on Selectables, and keeps the one
 * selection. A shared dispatcher holds the presses by finger index, the selection and the enabled
 * event systems. Its Frame updates the layout, then sends each finger by phase to Down, Move or
 * Up: Down fixes which Selectable gets the later calls, and Up compares it with what lies under
 * the finger to decide on a click. Handlers can disable or remove elements, so these are held as
 * Refs and checked again between calls.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>

#include "platform/core/BootService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiLayout.h"

namespace detail {
namespace {

// What one event system needs to remember between frames: presses, drags and the selection.
class UiDispatcher {
public:
    // `pressed` receives the release and the click; `drag` is the same element, set only when it
    // handles drags. Both stay empty when the press hit no Selectable, which makes Move and Up
    // send nothing.
    struct Press {
        Ref<Selectable> pressed;
        Ref<Selectable> drag;
        Vector2 pressPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = false;
    };

    UiDispatcher() {
        // Input first, so that its phase work (the frame's fingers) runs before ours.
        Input::Prepare();
        BootService<UiDispatcher>::AddSystem(Engine::Phase::Input, &UiDispatcher::Frame);
    }

    void Frame();
    void Select(Selectable* selectable);

    std::vector<Ref<EventSystem>> systems;
    Ref<Selectable> selected;

private:
    void Down(const Finger& finger, Press& press, PointerEventData& data);
    void Move(const Finger& finger, Press& press, PointerEventData& data);
    void Up(const Finger& finger, Press& press, PointerEventData& data);

    std::map<int, Press> presses_;
};

// The first live Selectable at or above the object: the one a press on the object reaches.
Selectable* HandlerOf(GameObject* go) {
    // Climbing from the hit object lets a press on a child graphic reach the control above it. The
    // test is for enabled, not interactable, so a control that is not interactable still takes the
    // press instead of passing it to a parent.
    for (const Transform* t = go != nullptr ? go->transform() : nullptr; t != nullptr;
         t = t->parent()) {
        for (const auto& component : t->gameObject()->components()) {
            if (auto* s = dynamic_cast<Selectable*>(component.get());
                s != nullptr && s->isActiveAndEnabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

bool Live(const Ref<Selectable>& s) {
    return s.Get() != nullptr && s->isActiveAndEnabled();
}

GameObject* HitAt(Vector2 position) {
    Graphic* g = UiLayout::RaycastTop(position);
    return g != nullptr ? g->gameObject() : nullptr;
}

void UiDispatcher::Select(Selectable* selectable) {
    Selectable* old = selected.Get();
    if (old == selectable) return;
    // Stored before the handlers run, so that a nested Select made by OnDeselect starts from the
    // new state and does not deselect the old element twice.
    selected = selectable;
    if (old != nullptr) old->OnDeselect();
    // OnDeselect may have moved the selection already (an input field ending its edit).
    if (selectable != nullptr && selected.Get() == selectable) selectable->OnSelect();
}

void UiDispatcher::Down(const Finger& finger, Press& press, PointerEventData& data) {
    data.pointerCurrentRaycast = HitAt(finger.screenPosition);
    Selectable* handler = HandlerOf(data.pointerCurrentRaycast);
    // Clears whatever an earlier press with this finger index left behind. Frame filled
    // data.pressPosition before this reset, so it has to be set again below.
    press = Press{};
    press.pressPosition = finger.screenPosition;
    data.pressPosition = finger.screenPosition;
    // A press elsewhere takes the keyboard away from the selected element.
    if (handler != selected.Get()) Select(nullptr);
    if (handler == nullptr) return;
    press.pressed = handler;
    press.eligibleForClick = true;
    if (handler->handlesDrag()) press.drag = handler;
    handler->OnPointerDown(data);
}

void UiDispatcher::Move(const Finger& finger, Press& press, PointerEventData& data) {
    if (!Live(press.drag)) return;
    data.pointerCurrentRaycast = HitAt(finger.screenPosition);
    if (!press.dragging) {
        const EventSystem* es = EventSystem::current();
        const float threshold = es != nullptr ? static_cast<float>(es->pixelDragThreshold()) : 0;
        // Measured from where the press began, not from the last frame, so slow movement adds up.
        // With a threshold of 10, a finger 6 pixels across and 8 down is exactly 10 away and
        // starts the drag.
        const bool far = glm::length(finger.screenPosition - press.pressPosition) >= threshold;
        if (press.drag->usesDragThreshold() && !far) return;
        press.dragging = true;
        data.dragging = true;
        press.drag->OnBeginDrag(data);
        // OnBeginDrag may have disabled or destroyed the element. If not, OnDrag follows in the
        // same frame, so the movement that started the drag is delivered too.
        if (!Live(press.drag)) return;
    }
    data.dragging = true;
    press.drag->OnDrag(data);
}

void UiDispatcher::Up(const Finger& finger, Press& press, PointerEventData& data) {
    data.pointerCurrentRaycast = HitAt(finger.screenPosition);
    data.dragging = press.dragging;
    Selectable* pressed = Live(press.pressed) ? press.pressed.Get() : nullptr;
    if (pressed != nullptr) pressed->OnPointerUp(data);
    Selectable* under = HandlerOf(data.pointerCurrentRaycast);
    // The release must reach the same Selectable as the press, though it may be over a different
    // child of it. Liveness is checked again because OnPointerUp has just run.
    if (pressed != nullptr && press.eligibleForClick && under == pressed && Live(press.pressed))
        pressed->OnPointerClick(data);
    // Comes after the release and the click, and does not depend on what is under the finger, so a
    // drag that ends elsewhere is still closed.
    if (press.dragging && Live(press.drag)) press.drag->OnEndDrag(data);
}

void UiDispatcher::Frame() {
    if (EventSystem::current() == nullptr) {
        // A finger held down across this gap comes back with an empty press, so its later moves
        // and release reach nothing.
        presses_.clear();
        return;
    }
    // Must come before the fingers are handled, since the hit tests below rely on the layout.
    UiLayout::UpdateLayout();
    // A copy: handlers may inject input, or change what is on the screen, while we go.
    const std::vector<Finger> fingers = Input::fingers();
    for (const Finger& finger : fingers) {
        PointerEventData data;
        data.pointerId = finger.index;
        data.position = finger.screenPosition;
        data.delta = finger.screenDelta();
        // Creates an empty press when the finger's start was not seen. The reference stays valid
        // while other entries come and go, as std::map guarantees, but not past the erase after
        // Up.
        Press& press = presses_[finger.index];
        data.pressPosition = press.pressPosition;
        switch (finger.phase) {
            case TouchPhase::Began:
                Down(finger, press, data);
                break;
            case TouchPhase::Moved:
                Move(finger, press, data);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                Up(finger, press, data);
                presses_.erase(finger.index);
                break;
        }
        if (EventSystem::current() == nullptr) {
            // A handler switched the interface off; what is left of the presses is void.
            presses_.clear();
            return;
        }
    }
    // Presses whose finger the event system never saw go up (it was enabled mid-press).
    std::erase_if(presses_, [&](const auto& entry) {
        return std::none_of(fingers.begin(), fingers.end(),
                            [&](const Finger& f) { return f.index == entry.first; });
    });
    if (Live(selected)) {
        selected->OnUpdateSelected();
    } else if (selected.id().index != 0) {
        selected = nullptr;
    }
}

}  // namespace
}  // namespace detail

using detail::UiDispatcher;
using Dispatcher = BootService<UiDispatcher>;

// ---------------------------------------------------------------------------------------------
// Selectable

Selectable::Selectable(const Selectable& other)
    : Component(other),
      targetGraphic_(other.targetGraphic_),
      interactable_(other.interactable_),
      pressed_(false) {}

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    // Starts at the element's own object, so a group there counts too. A group's own switch is
    // read before its ignore flag: one that allows input and ignores its parents ends the walk,
    // and a group above it that forbids input has no effect.
    for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
        if (const CanvasGroup* g = t->GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) {
            if (!g->interactable()) return false;
            if (g->ignoreParentGroups()) break;
        }
    }
    return true;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    // The pressed state is set either way; only an interactable element takes the selection.
    if (IsInteractable()) {
        if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    }
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
}

void Selectable::OnDisable() {
    // The dispatcher skips disabled elements on release, so OnPointerUp would not come to clear
    // this.
    pressed_ = false;
    if (UiDispatcher* d = Dispatcher::Current(); d != nullptr && d->selected.Get() == this)
        d->Select(nullptr);
}

// ---------------------------------------------------------------------------------------------
// EventSystem

EventSystem* EventSystem::current() {
    UiDispatcher* d = Dispatcher::Current();
    if (d == nullptr) return nullptr;
    // Systems are listed in the order they were enabled, and the first live one wins. If A and
    // then B are enabled, A is current; after A is disabled and enabled again it stands behind B,
    // and B stays current.
    for (const auto& system : d->systems) {
        if (EventSystem* es = system.Get(); es != nullptr && es->isActiveAndEnabled()) return es;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    Vector2 position;
    if (!Input::TryGetPointerPosition(pointerId, position)) return false;
    return UiLayout::RaycastTop(position) != nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() const {
    const UiDispatcher* d = Dispatcher::Current();
    const Selectable* s = d != nullptr ? d->selected.Get() : nullptr;
    return s != nullptr ? s->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    UiDispatcher* d = Dispatcher::Get();
    if (d == nullptr) return;
    Selectable* s = nullptr;
    if (selected != nullptr) {
        for (const auto& component : selected->components()) {
            // Takes the first Selectable on the object itself, without looking at parents. If
            // there is none, the last failed cast leaves s null and the selection is cleared.
            if ((s = dynamic_cast<Selectable*>(component.get())) != nullptr) break;
        }
    }
    d->Select(s);
}

void EventSystem::OnEnable() {
    if (UiDispatcher* d = Dispatcher::Get()) d->systems.push_back(Ref<EventSystem>(this));
}

void EventSystem::OnDisable() {
    if (UiDispatcher* d = Dispatcher::Current()) {
        // Also sweeps out references that have become null, so the list does not keep them.
        std::erase_if(d->systems,
                      [this](const Ref<EventSystem>& r) { return r.IsNull() || r.Get() == this; });
    }
}
