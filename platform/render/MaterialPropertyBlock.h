#pragma once
// Per-renderer overrides of material properties.
//
// The game colours each stickman through one block that it hands to every stickman's renderer
// instead of making a material per stickman, so thousands of stickmen still share one material
// and draw as one instanced batch. A renderer keeps its own copy of the block it is given; the
// shared material is never touched. Blocks hold a handful of entries, so a flat list searched by
// name beats a map, and copying a block into a renderer that had one reuses its storage.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"

namespace detail {

// A short list of named values, searched in order.
template <class T>
class NamedValues {
public:
    struct Entry {
        std::string name;
        T value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    const T* Find(std::string_view name) const {
        for (const Entry& e : entries_) {
            if (e.name == name) return &e.value;
        }
        return nullptr;
    }
    void Set(std::string_view name, const T& value) {
        for (Entry& e : entries_) {
            if (e.name == name) {
                e.value = value;
                return;
            }
        }
        entries_.push_back({std::string(name), value});
    }
    bool Remove(std::string_view name) {
        return std::erase_if(entries_, [name](const Entry& e) { return e.name == name; }) > 0;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    friend bool operator==(const NamedValues&, const NamedValues&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace detail

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& value) { colors_.Set(name, value); }
    // The colour set under `name`, or clear (0, 0, 0, 0) when none is.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const { return colors_.Find(name) != nullptr; }

    void SetFloat(std::string_view name, float value) { floats_.Set(name, value); }
    // The float set under `name`, or 0 when none is.
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const { return floats_.Find(name) != nullptr; }

    bool HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }

    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }

    // For a backend that uploads per-instance values.
    const std::vector<detail::NamedValues<Color>::Entry>& colors() const {
        return colors_.entries();
    }
    const std::vector<detail::NamedValues<float>::Entry>& floats() const {
        return floats_.entries();
    }

    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

private:
    detail::NamedValues<Color> colors_;
    detail::NamedValues<float> floats_;
};
