#pragma once
// World-space labels: counts over crowds, gate values, step multipliers, crate hit points. Every
// one is centred on its object both ways; they differ in size, weight and colour.
#include <string>

#include "platform/math/Color.h"
#include "platform/render/TextMesh.h"

class GameObject;

namespace Label {

struct Style {
    int fontSize = 60;
    float characterSize = 0.1f;
    bool bold = true;
    Color color = Color::white();
};

// Puts a centred TextMesh showing `text` on `go`.
TextMesh* Add(GameObject& go, const Style& style, std::string text = "");

}  // namespace Label
