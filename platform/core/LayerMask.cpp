/*
 * Keeps a table of 32 layer names for each boot and answers name, number and mask queries from it.
 * Lookups read through Names(), which falls back to the constant built-in table when there is no
 * BootLayers, so they still work where SetLayerName has to fail. SetLayerName refuses a name
 * another layer holds, so a non-empty name belongs to at most one layer and the first match in
 * NameToLayer is the only one.
 */
#include "platform/core/LayerMask.h"

#include <array>
#include <cstdint>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"

namespace {

// Must list the same layers that BuiltInNames fills in. Layer 3 is in neither, so it can be
// renamed.
bool IsBuiltIn(int layer) {
    return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5;
}

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

const LayerNames& BuiltInNames() {
    static const LayerNames names = [] {
        LayerNames n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

// The names of this boot; each boot starts again from the built-in ones.
struct BootLayers {
    // A copy, so renaming a layer leaves the shared static table as it was.
    LayerNames names = BuiltInNames();
};

// Without a running engine only the built-in names are there to read.
const LayerNames& Names() {
    const BootLayers* layers = BootService<BootLayers>::Get();
    return layers != nullptr ? layers->names : BuiltInNames();
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Debug::LogWarning("LayerMask.GetMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        // "Default" and "UI" give 1 | 32 = 33. Layer 31 sets the top bit, so the int returned is
        // then negative.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                        " is outside 0..31");
        return false;
    }
    if (IsBuiltIn(layer)) {
        Debug::LogError("LayerMask.SetLayerName: layer " + std::to_string(layer) +
                        " is a built-in layer and keeps its name");
        return false;
    }
    BootLayers* layers = BootService<BootLayers>::Get();
    if (layers == nullptr) {
        Debug::LogError("LayerMask.SetLayerName: no engine is running");
        return false;
    }
    LayerNames& names = layers->names;
    // Several layers may be unnamed at once, so an empty name skips the duplicate check.
    if (!name.empty()) {
        for (int i = 0; i < kLayerCount; ++i) {
            if (i != layer && names[static_cast<size_t>(i)] == name) {
                Debug::LogError("LayerMask.SetLayerName: '" + std::string(name) +
                                "' already names layer " + std::to_string(i));
                return false;
            }
        }
    }
    names[static_cast<size_t>(layer)] = std::string(name);
    return true;
}
