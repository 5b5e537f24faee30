#pragma once
// Material property names as small integers. A name is interned the first time anything asks for
// it and keeps its id for the life of the process; materials and property blocks store and find
// their values by id, so the renderer's walk over thousands of instances compares integers, never
// strings. The names the toon shader reads are interned first, in a fixed order, so their ids are
// constants that need no lookup.
//
// Interning belongs to the main thread, as the rest of the engine does.
#include <string>
#include <string_view>

class ShaderProperty {
public:
    static constexpr int kColor = 0;    // "_Color", the main colour
    static constexpr int kHColor = 1;   // "_HColor", the highlight band's colour
    static constexpr int kSColor = 2;   // "_SColor", the shadow band's colour
    static constexpr int kMainTex = 3;  // "_MainTex", the main texture

    // The id of `name`, interned now when it is new.
    static int PropertyToID(std::string_view name);
    // The name `id` was interned from; empty for an id never handed out.
    static const std::string& NameOf(int id);
};
