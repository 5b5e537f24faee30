#pragma once
// Callbacks and multicast events.
//
// A Callback names an operation on a receiver. When the receiver is an engine Object it is held as
// a handle, and a callback whose receiver is gone is skipped, never called. Two callbacks are equal
// when they name the same operation on the same receiver, so a listener can unsubscribe with a
// freshly made callback. Callables without a named operation (lambdas) are equal only to copies of
// themselves.
//
// An Event calls its listeners in the order they subscribed, on a snapshot taken when the call
// starts: a listener added during a call is not called by it. Removing takes away the last
// occurrence of an equal callback, so one of two equal subscriptions survives.
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // A member function on a receiver. Receivers that are engine Objects are held by handle.
    template <class T, class R>
    Callback(T* receiver, R (T::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
        kind_ = Kind::Method;
        std::memcpy(method_, &method, sizeof(method));
        invoke_ = &InvokeMethod<T, R>;
        if constexpr (std::is_base_of_v<Object, T>) {
            receiver_ = Ref<const Object>(receiver);
        } else {
            raw_ = receiver;
        }
    }

    // A plain or static function.
    Callback(void (*function)(Args...)) {
        if (function == nullptr) return;
        kind_ = Kind::Function;
        function_ = function;
    }

    // Any callable. With an owner, it is skipped once the owner is destroyed.
    template <class F>
    requires(std::is_invocable_v<F&, Args...> && !std::is_convertible_v<F, void (*)(Args...)> &&
             !std::is_same_v<std::decay_t<F>, Callback>)
        Callback(F&& callable, const Object* owner = nullptr) {
        kind_ = Kind::Callable;
        callable_ = std::make_shared<std::function<void(Args...)>>(std::forward<F>(callable));
        if (owner != nullptr) receiver_ = Ref<const Object>(owner);
    }

    explicit operator bool() const { return kind_ != Kind::Empty; }

    // False once a receiver or owner that is an engine Object has been destroyed.
    bool IsAlive() const {
        if (kind_ == Kind::Empty) return false;
        if (receiver_.id().index != 0) return !receiver_.IsNull();
        return true;
    }

    void operator()(Args... args) const {
        if (!IsAlive()) return;
        switch (kind_) {
            case Kind::Method: {
                // A method's receiver was given mutable; it is held const to share the field with
                // a callable's owner.
                void* target = receiver_.id().index != 0
                                   ? static_cast<void*>(const_cast<Object*>(receiver_.Get()))
                                   : raw_;
                invoke_(target, method_, std::forward<Args>(args)...);
                break;
            }
            case Kind::Function:
                function_(std::forward<Args>(args)...);
                break;
            case Kind::Callable:
                (*callable_)(std::forward<Args>(args)...);
                break;
            case Kind::Empty:
                break;
        }
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (a.kind_ != b.kind_) return false;
        switch (a.kind_) {
            case Kind::Empty:
                return true;
            case Kind::Function:
                return a.function_ == b.function_;
            case Kind::Callable:
                return a.callable_ == b.callable_;
            case Kind::Method:
                return a.invoke_ == b.invoke_ &&
                       std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0 &&
                       a.raw_ == b.raw_ && a.receiver_.id() == b.receiver_.id();
        }
        return false;
    }

private:
    enum class Kind : unsigned char { Empty, Method, Function, Callable };
    using Invoker = void (*)(void*, const unsigned char*, Args&&...);

    template <class T, class R>
    static void InvokeMethod(void* target, const unsigned char* stored, Args&&... args) {
        R (T::*method)(Args...);
        std::memcpy(&method, stored, sizeof(method));
        T* receiver;
        if constexpr (std::is_base_of_v<Object, T>) {
            receiver = static_cast<T*>(static_cast<Object*>(target));
        } else {
            receiver = static_cast<T*>(target);
        }
        (receiver->*method)(std::forward<Args>(args)...);
    }

    Kind kind_ = Kind::Empty;
    Ref<const Object> receiver_;  // receiver of a method, or owner of a callable
    void* raw_ = nullptr;         // receiver that is not an engine Object
    Invoker invoke_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    void (*function_)(Args...) = nullptr;
    std::shared_ptr<std::function<void(Args...)>> callable_;
};

template <class... Args>
class Event {
public:
    using CallbackType = Callback<Args...>;

    void AddListener(CallbackType callback) {
        if (!callback) return;
        // Listeners whose receiver is gone can never be called again; drop them here so that an
        // event that outlives many receivers does not grow without bound.
        std::erase_if(listeners_, [](const CallbackType& c) { return !c.IsAlive(); });
        listeners_.push_back(std::move(callback));
    }

    // Removes the last occurrence of an equal callback; true when one was found.
    bool RemoveListener(const CallbackType& callback) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (*it == callback) {
                listeners_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() { listeners_.clear(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        const std::vector<CallbackType> snapshot = listeners_;
        for (const CallbackType& callback : snapshot)
            callback(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    Event& operator+=(CallbackType callback) {
        AddListener(std::move(callback));
        return *this;
    }
    Event& operator-=(const CallbackType& callback) {
        RemoveListener(callback);
        return *this;
    }

    size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

private:
    std::vector<CallbackType> listeners_;
};
