#pragma once
// Services that live for one engine boot: the physics world, the tween runner, input, render
// settings, the game's holders. The one way the engine and the game keep state across frames
// without a plain static.
//
// A service is made on first use by Get(). Its constructor may ask for other services; those are
// finished first. At Shutdown, after every scene and object is gone and after the AtShutdown
// hooks, services are freed in the reverse order of their making, so a service's destructor can
// still reach every service it asked for while it was being made. Once freeing has begun, or
// while no engine runs, Get() answers null and makes nothing.
//
// While T is being made or freed, Current() answers null: nothing reaches a half-built or
// half-gone instance. T asking for itself while being made is a programmer error, and in a
// release build answers null rather than recursing.
#include <cassert>
#include <functional>
#include <utility>

#include "platform/core/Engine.h"

// The registry behind BootService<T>: which services this boot made, in order.
class BootServices {
public:
    // True while a service may still be made: the engine runs and has not begun freeing them.
    static bool open();
    // Takes a made service's freeing function; Shutdown runs it in reverse order of adoption.
    static void Adopt(void (*free)());
};

template <class T>
class BootService {
public:
    // This boot's instance, or null when none was made yet or no engine runs.
    static T* Current() { return instance_; }

    // This boot's instance, made now if needed; null only when no engine runs or the engine is
    // shutting its services down.
    static T* Get() {
        if (instance_ != nullptr) return instance_;
        if (!BootServices::open()) return nullptr;
        assert(!constructing_ && "a boot service asked for itself while being made");
        if (constructing_) return nullptr;
        constructing_ = true;
        T* made = new T();
        constructing_ = false;
        instance_ = made;
        BootServices::Adopt(&Free);
        return instance_;
    }

    // For T's constructor: runs `work` (a member function of T, or a callable taking T&) on this
    // boot's instance in `phase` of every frame. The system looks the instance up each time
    // instead of holding `this`, so it can never reach a freed one.
    template <class F>
    static int AddSystem(Engine::Phase phase, F work) {
        return Engine::AddSystem(phase, [work = std::move(work)] {
            if (T* live = Current()) std::invoke(work, *live);
        });
    }

private:
    static void Free() {
        T* gone = instance_;
        instance_ = nullptr;
        delete gone;
    }

    static inline T* instance_ = nullptr;
    static inline bool constructing_ = false;
};
