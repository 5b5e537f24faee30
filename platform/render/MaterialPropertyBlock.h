#pragma once
// Per-renderer overrides of material properties.
//
// The game colours each stickman through one block that it hands to every stickman's renderer
// instead of making a material per stickman, so thousands of stickmen still share one material
// and draw as one instanced batch. A renderer keeps its own copy of the block it is given; the
// shared material is never touched. Blocks hold a handful of entries, so a flat list searched by
// property id (ShaderProperty) beats a map, and copying a block into a renderer that had one
// reuses its storage. The calls taking a name intern it and go on by id.
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/ShaderProperty.h"

namespace detail {

// A short list of values by property id, searched in order.
template <class T>
class PropertyValues {
public:
    struct Entry {
        int id;
        T value;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    const T* Find(int id) const {
        for (const Entry& e : entries_) {
            if (e.id == id) return &e.value;
        }
        return nullptr;
    }
    void Set(int id, const T& value) {
        for (Entry& e : entries_) {
            if (e.id == id) {
                e.value = value;
                return;
            }
        }
        entries_.push_back({id, value});
    }
    bool Remove(int id) {
        return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    friend bool operator==(const PropertyValues&, const PropertyValues&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace detail

class MaterialPropertyBlock {
public:
    void SetColor(int id, const Color& value) { colors_.Set(id, value); }
    void SetColor(std::string_view name, const Color& value) {
        SetColor(ShaderProperty::PropertyToID(name), value);
    }
    // The colour set under the property, or clear (0, 0, 0, 0) when none is.
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const {
        return GetColor(ShaderProperty::PropertyToID(name));
    }
    bool HasColor(int id) const { return colors_.Find(id) != nullptr; }
    bool HasColor(std::string_view name) const {
        return HasColor(ShaderProperty::PropertyToID(name));
    }

    void SetFloat(int id, float value) { floats_.Set(id, value); }
    void SetFloat(std::string_view name, float value) {
        SetFloat(ShaderProperty::PropertyToID(name), value);
    }
    // The float set under the property, or 0 when none is.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const {
        return GetFloat(ShaderProperty::PropertyToID(name));
    }
    bool HasFloat(int id) const { return floats_.Find(id) != nullptr; }
    bool HasFloat(std::string_view name) const {
        return HasFloat(ShaderProperty::PropertyToID(name));
    }

    bool HasProperty(int id) const { return HasColor(id) || HasFloat(id); }
    bool HasProperty(std::string_view name) const {
        return HasProperty(ShaderProperty::PropertyToID(name));
    }

    void Clear() {
        colors_.clear();
        floats_.clear();
    }
    bool isEmpty() const { return colors_.empty() && floats_.empty(); }

    // For a backend that uploads per-instance values.
    const std::vector<detail::PropertyValues<Color>::Entry>& colors() const {
        return colors_.entries();
    }
    const std::vector<detail::PropertyValues<float>::Entry>& floats() const {
        return floats_.entries();
    }

    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

private:
    detail::PropertyValues<Color> colors_;
    detail::PropertyValues<float> floats_;
};
