/*
 * Gathers the element's animation components once and fans each request out to them. Every
 * operation calls Initialize itself, so it works before Awake too. The list holds Refs, and each
 * loop skips components that are gone.
 */
#include "shell/SimpleAnimation/SimpleAnimObject.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Kestrelway::SimpleAnimation {

void SimpleAnimObject::Awake() {
    Initialize();
}

void SimpleAnimObject::Initialize() {
    // The list is not gathered again, so a component added later is not played.
    if (checkInit) return;
    checkInit = true;
    simpleAnim.clear();
    for (SimpleAnimBase* anim : gameObject()->GetComponents<SimpleAnimBase>())
        simpleAnim.emplace_back(anim);
}

void SimpleAnimObject::Show(EndCallback onEndShow, bool immediately) {
    Initialize();
    for (const Ref<SimpleAnimBase>& ref : simpleAnim) {
        SimpleAnimBase* anim = ref.Get();
        // Each component gets its own copy of the callback: three enabled tweens mean three calls.
        // Unlike Hide, this does not ask whether the element is active.
        if (anim != nullptr && anim->enabled()) anim->Show(onEndShow, immediately);
    }
    hasShown = true;
}

void SimpleAnimObject::Show(bool immediately) {
    Show(EndCallback{}, immediately);
}

void SimpleAnimObject::Hide(EndCallback onEndHide, bool immediately) {
    Initialize();
    for (const Ref<SimpleAnimBase>& ref : simpleAnim) {
        SimpleAnimBase* anim = ref.Get();
        // On an inactive element nothing is hidden and no callback runs, yet hasShown still
        // becomes false.
        if (anim != nullptr && anim->enabled() && anim->gameObject()->activeInHierarchy())
            anim->Hide(onEndHide, immediately);
    }
    hasShown = false;
}

void SimpleAnimObject::Hide(bool immediately) {
    Hide(EndCallback{}, immediately);
}

SimpleAnimBase* SimpleAnimObject::GetAnimBase() {
    Initialize();
    for (const Ref<SimpleAnimBase>& ref : simpleAnim) {
        // Takes the first living component, even a disabled one.
        if (SimpleAnimBase* anim = ref.Get()) return anim;
    }
    Debug::LogError("This SimpleAnimObject does not have any SimpleAnimBase component");
    return nullptr;
}

float SimpleAnimObject::TimeDuration() {
    const SimpleAnimBase* first = GetAnimBase();
    // With components of 0.3 s and 0.5 s this gives 0.3, the first one's value and not the
    // longest.
    return first != nullptr ? first->TimeDuration() : 0.0f;
}

void SimpleAnimObject::SetTimeDuration(float seconds) {
    Initialize();
    for (const Ref<SimpleAnimBase>& ref : simpleAnim) {
        // Disabled components are set as well, so they agree once enabled.
        if (SimpleAnimBase* anim = ref.Get()) anim->SetTimeDuration(seconds);
    }
}

}  // namespace Kestrelway::SimpleAnimation
