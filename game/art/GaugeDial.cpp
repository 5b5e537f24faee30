/*
 * Builds a gauge from stacked sprites: the same disc image, partly filled, serves for the rim,
 * zones, edges and flashes. Build creates everything under one dial node, and the order of
 * creation is the layering, from the rim up to the cap over the needle. It returns the pieces a
 * caller animates later, with labels and flashes indexed like the zones passed in.
 */
#include "game/art/GaugeDial.h"

#include <cmath>

#include "game/art/InterfaceSprites.h"
#include "game/art/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace GaugeDial {

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
// Half the width in degrees, so an edge widens outwards: 1.2 degrees is about 8.4 units at radius
// 400.
constexpr float kEdgeHalfAngle = 0.6f;
}  // namespace

Image* AddWedge(GameObject* dial, const std::string& name, float from, float to, float radius,
                Color color) {
    GameObject* go = UiKit::Node(dial, name, kCentre, Vector2(radius * 2.0f));
    go->transform()->SetLocalEulerAngles({0.0f, 0.0f, from});
    Image* image = UiKit::AddImage(go, InterfaceSprites::kDisc, color);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    image->SetFillOrigin(3);  // starts pointing right, where the needle's 0 degrees point
    image->SetFillClockwise(false);
    // The node's turn sets where the wedge starts and the fill sets its sweep: 30 to 75 degrees is
    // a turn of 30 and a fill of 0.125.
    image->SetFillAmount((to - from) / 360.0f);
    return image;
}

Parts Build(GameObject* parent, Vector2 anchor, Vector2 offset, const Style& style,
            const std::vector<Zone>& zones, float low, float high) {
    Parts parts;
    GameObject* dial = UiKit::Node(parent, "Dial", anchor, Vector2(style.radius * 2.0f), offset);
    parts.dial = dial;
    AddWedge(dial, "Rim", low - style.rimAngle, high + style.rimAngle, style.radius + style.rim,
             style.dark);
    for (const Zone& z : zones) {
        AddWedge(dial, z.name, z.from, z.to, style.radius, z.color);
        // Straddles the zone's start, so with zones in ascending order it covers the seam with the
        // one before, already drawn.
        AddWedge(dial, z.name + "Edge", z.from - kEdgeHalfAngle, z.from + kEdgeHalfAngle,
                 style.radius, style.dark);
    }
    // A second pass, so that no later zone or edge covers a flash.
    for (const Zone& z : zones)
        parts.flashes.push_back(
            AddWedge(dial, z.name + "Flash", z.from, z.to, style.radius, Color::clear()));
    // The hub hides the wedges' points: the zones read as a band.
    UiKit::AddImage(UiKit::Node(dial, "Hub", kCentre, Vector2(style.hubRadius * 2.0f)),
                    InterfaceSprites::kDisc, style.dark);
    for (const Zone& z : zones) {
        const float mid = 0.5f * (z.from + z.to);
        // A zone from 0 to 60 has its middle at 30: at label radius 300 the label sits near (260,
        // 150), turned by -60.
        const float radians = mid * 3.14159265f / 180.0f;
        const Vector2 at = Vector2(std::cos(radians), std::sin(radians)) * style.labelRadius;
        Text* label = UiKit::AddLabel(dial, z.name + "Label", kCentre, {220.0f, 110.0f}, at,
                                      z.label, UiKit::Title(z.labelSize));
        // Upright towards the centre.
        label->transform()->SetLocalEulerAngles({0.0f, 0.0f, mid - 90.0f});
        parts.labels.push_back(label);
    }

    GameObject* needle = UiKit::Node(dial, "Arrow", kCentre, Vector2(10.0f));
    const auto bar = [&](const char* name, float length, float width, Color color) {
        GameObject* go = UiKit::Node(needle, name, kCentre, {length, width});
        auto* rect = go->GetComponent<RectTransform>();
        // Pivoting on the left end makes the bar reach outwards from the hub; the shift back
        // leaves half its width behind the centre.
        rect->SetPivot({0.0f, 0.5f});
        rect->SetAnchoredPosition({-0.5f * width, 0.0f});
        UiKit::AddImage(go, "UI/Bar", color);
    };
    bar("Outline", style.needleLength + style.needleOutline,
        style.needleWidth + 2.0f * style.needleOutline, style.dark);
    bar("Needle", style.needleLength, style.needleWidth, Color::white());
    // Parented to the dial, not the needle, so the cap stays still while the needle turns beneath
    // it.
    UiKit::AddImage(UiKit::Node(dial, "Cap", kCentre, Vector2(96.0f)), InterfaceSprites::kDisc,
                    Color::white());
    UiKit::AddImage(UiKit::Node(dial, "CapDot", kCentre, Vector2(44.0f)), InterfaceSprites::kDisc,
                    style.capDot);
    needle->transform()->SetLocalEulerAngles({0.0f, 0.0f, high});
    parts.needle = needle;
    return parts;
}

}  // namespace GaugeDial
