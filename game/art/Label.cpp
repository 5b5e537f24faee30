/*
 * Turns a Style into settings on a new TextMesh, which is returned for the caller to adjust
 * further.
 */
#include "game/art/Label.h"

#include "platform/core/GameObject.h"

namespace Label {

TextMesh* Add(GameObject& go, const Style& style, std::string text) {
    auto* mesh = go.AddComponent<TextMesh>(std::move(text));
    mesh->SetAnchor(TextAnchor::MiddleCenter);
    mesh->SetAlignment(TextAlignment::Center);
    mesh->SetFontSize(style.fontSize);
    mesh->SetCharacterSize(style.characterSize);
    // A style that is not bold leaves the component's own starting font style in place.
    if (style.bold) mesh->SetFontStyle(FontStyle::Bold);
    mesh->SetColor(style.color);
    return mesh;
}

}  // namespace Label
