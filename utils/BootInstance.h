#pragma once
// The one live component of a kind for this boot: a manager that outlives scene loads, the play
// scene's controller. Held by Ref, so it reads null once that component is gone, and kept by
// BootService, so nothing of one boot is seen by the next.
#include "platform/core/BootService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

template <class C>
class BootInstance {
public:
    static C* Get() {
        const Slot* slot = BootService<Slot>::Current();
        return slot != nullptr ? slot->live.Get() : nullptr;
    }
    static void Set(C* instance) {
        if (Slot* slot = BootService<Slot>::Get()) slot->live = instance;
    }
    // For a manager's Awake: the first of its kind becomes the live one and survives scene loads;
    // a later one destroys its own object. Answers whether `self` is the live one.
    static bool ClaimPersistent(C* self) {
        if (C* live = Get(); live != nullptr && live != self) {
            Object::Destroy(self->gameObject());
            return false;
        }
        Set(self);
        Object::DontDestroyOnLoad(self->gameObject());
        return true;
    }
    // Forgets `instance` if it is the live one.
    static void Clear(const C* instance) {
        if (Slot* slot = BootService<Slot>::Current(); slot != nullptr && slot->live == instance)
            slot->live = nullptr;
    }

private:
    struct Slot {
        Ref<C> live;
    };
};
