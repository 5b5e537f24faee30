#pragma once
// Names of the 32 physics layers and masks built from them.
//
// Layer names live for one engine boot: every boot starts with the built-in names (Default 0,
// TransparentFX 1, Ignore Raycast 2, Water 4, UI 5) and the game names its own layers after it.
// A mask has bit `1 << layer` set for each layer it includes.
#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}
    constexpr operator int() const { return value; }

    // The layer with this name, or -1 when no layer has it.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of every named layer; a name no layer has is left out with a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names one of the game's layers (3 and 6 to 31); the built-in names cannot change. An empty
    // name unnames the layer. Answers whether the name was taken.
    static bool SetLayerName(int layer, std::string_view name);
};
