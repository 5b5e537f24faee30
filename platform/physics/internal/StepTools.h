#pragma once
// What the stages of a physics step share: the buffers their lists live in, and small helpers.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/MathTypes.h"

namespace detail {

// A growable array of plain records for the lists a step fills: like a vector, except that a
// record added is left for the caller to fill in (not zeroed first) and clearing keeps the
// memory, so that adding one is a compare and an increment.
template <class T>
class StepBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    T& emplace_back() {
        if (size_ == capacity_) Grow();
        return data_[size_++];
    }
    void clear() { size_ = 0; }
    // Makes it n records long, those added left for the caller to fill in.
    void resize(size_t n) {
        while (capacity_ < n)
            Grow();
        size_ = n;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    const T* begin() const { return data_.get(); }
    const T* end() const { return data_.get() + size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    void swap(StepBuffer& other) {
        data_.swap(other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    void Grow() {
        capacity_ = std::max<size_t>(64, capacity_ * 2);
        std::unique_ptr<T[]> grown = std::make_unique_for_overwrite<T[]>(capacity_);
        if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * sizeof(T));
        data_ = std::move(grown);
    }
    std::unique_ptr<T[]> data_;
    size_t size_ = 0, capacity_ = 0;
};

using Math::Finite;

// A crowd's objects lie all over the heap: the loops over bodies and colliders ask for the
// component of an entry a few ahead, and a little later for its object and the first lines of
// its transform (where the matrices lie), while they work on this one.
template <class Component>
void PrefetchAhead(size_t i, size_t n, Component component) {
    if (i + 8 < n) __builtin_prefetch(component(i + 8));
    if (i + 4 >= n) return;
    const GameObject* object = component(i + 4)->gameObject();
    __builtin_prefetch(object);
    const auto* line = reinterpret_cast<const char*>(object->transform());
    __builtin_prefetch(line);
    __builtin_prefetch(line + 64);
    __builtin_prefetch(line + 128);
}

}  // namespace detail
