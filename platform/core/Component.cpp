/*
 * Ties a component to its game object and to the engine's machinery. Name, tag and transform are
 * read from the object, enabling goes through EngineCore, and coroutines run in RoutineScheduler
 * with the component as their owner. Those reads need the component to be attached to an object
 * first.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/internal/EngineCore.h"
#include "platform/core/internal/RoutineScheduler.h"

using detail::EngineCore;

// The list slots are left at their initialisers, so the copy does not claim the original's places
// in the per-frame lists.
Component::Component(const Component& other)
    : Object(other), clone_(other.clone_), callbacks_(other.callbacks_), enabled_(other.enabled_) {}

Component::~Component() {
    // Normally gone from every list by now; this covers objects freed without a lifecycle.
    EngineCore::RemoveFromLists(this);
    detail::RoutineScheduler::StopOwnedBy(this);
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    EngineCore::SetComponentEnabled(this, enabled);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    if (!routine.valid()) return {};
    if (gameObject_ == nullptr || !gameObject_->activeInHierarchy() || destroying_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (gameObject_ != nullptr ? gameObject_->name() : std::string("?")) +
                        "' is inactive!");
        return {};
    }
    return detail::RoutineScheduler::Start(std::move(routine), this);
}

void Component::StopCoroutine(CoroutineHandle handle) {
    detail::RoutineScheduler::Stop(handle);
}
void Component::StopAllCoroutines() {
    detail::RoutineScheduler::StopOwnedBy(this);
}

bool Component::destroyPending() const {
    // Destroying the object leaves the component's own flag unset, so the object is asked too.
    return destroyRequested() || gameObject()->destroyPending();
}
